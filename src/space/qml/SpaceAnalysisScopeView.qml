import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Space

// The space-analysis scope column: the folders to analyse and the scan controls.
Item {
    id: root
    required property SpaceAnalysisScopeViewModel scopeModel
    required property SpaceAnalysisResultsViewModel resultsModel

    implicitWidth: 340
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 12
        Text {
            text: qsTr("分析范围")
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
    }
}
