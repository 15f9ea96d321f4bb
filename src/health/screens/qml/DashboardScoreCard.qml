import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Health

// The dashboard's score card: the health score with its title, and the basis behind a disclosure.
// Nothing of it depends on the size of the score. Opaque while Reduce Transparency is on.
Rectangle {
    id: card
    required property DashboardPagePresenter presenter
    readonly property bool reduceTransparency: AppTheme.reduceTransparency

    objectName: "scoreCard"
    radius: 18
    color: reduceTransparency ? AppTheme.obsidian : AppTheme.ultraThinMaterial
    implicitHeight: body.implicitHeight + 48
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("健康评分")

    ColumnLayout {
        id: body
        x: 24
        y: 24
        width: card.width - 48
        spacing: 8

        RowLayout {
            objectName: "scoreRow"
            Layout.fillWidth: true
            spacing: 16
            Accessible.role: Accessible.StaticText
            Accessible.name: card.presenter.scoreAccessibleLabel
            Accessible.description: card.presenter.scoreAccessibleValue

            Text {
                id: scoreText
                objectName: "scoreText"
                Layout.alignment: Qt.AlignTop
                text: card.presenter.healthScore
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: 52
                font.bold: true
                Accessible.ignored: true
            }
            // On the score's baseline, rounded to a whole pixel (AppTheme.baselineMargin).
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: AppTheme.baselineMargin(scoreText, scoreLabel)
                Layout.fillWidth: true
                spacing: 2
                Text {
                    id: scoreLabel
                    text: qsTr("健康评分")
                    textFormat: Text.PlainText
                    color: AppTheme.primaryText
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    Accessible.ignored: true
                }
                Text {
                    objectName: "healthTitleLine"
                    Layout.fillWidth: true
                    text: card.presenter.healthTitleLine
                    textFormat: Text.PlainText
                    color: AppTheme.secondaryText
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    Accessible.ignored: true
                }
            }
        }

        InformationDisclosure {
            Layout.fillWidth: true
            title: qsTr("评分依据")
            summary: qsTr("查看这次评分如何得出")
            symbol: "function"
            tint: AppTheme.accent
            Text {
                objectName: "scoreBasis"
                Layout.fillWidth: true
                text: card.presenter.scoreBasis
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: 11
                wrapMode: Text.Wrap
                // Read in the description of the score above, which says the basis.
                Accessible.ignored: true
            }
        }
    }
}
