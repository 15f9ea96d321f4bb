import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Space

// "统计口径与限制" of the diagnosis card: what the figures count, how precise they are, and what the
// scan could not read.
InformationDisclosure {
    id: block
    required property SpaceAnalysisDiagnosisPresenter presenter

    objectName: "precisionCard"
    Layout.fillWidth: true
    title: qsTr("统计口径与限制")
    summary: qsTr("查看范围、精度、硬链接与云端占位说明")
    symbol: "ruler"
    tint: AppTheme.accent

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        SpaceAnalysisNoteText {
            text: block.presenter.precisionScopeLine
        }
        SpaceAnalysisNoteText {
            text: qsTr("容量精度：") + block.presenter.precisionNote
            accessibleName: qsTr("诊断容量精度说明")
            accessibleValue: block.presenter.precisionNote
        }
        SpaceAnalysisNoteText {
            objectName: "hardLinkNote"
            visible: text !== ""
            text: block.presenter.hardLinkNote
            accessibleName: qsTr("硬链接去重说明")
            accessibleValue: text
        }
        SpaceAnalysisNoteText {
            objectName: "datalessNote"
            visible: text !== ""
            text: block.presenter.datalessNote
            accessibleName: qsTr("云端占位说明")
            accessibleValue: text
        }
        SpaceAnalysisNoteText {
            objectName: "coverageLimitLine"
            visible: text !== ""
            text: block.presenter.coverageLimitLine
        }
        SpaceAnalysisNoteText {
            text: qsTr("以上为存储去向的归类说明；其中部分来源可能计入系统显示的「系统数据」，此处不与系统设置的数字对账。")
            font.pixelSize: 10
        }
    }
}
