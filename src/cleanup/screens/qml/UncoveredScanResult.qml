import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Cleanup.Review

// Takes the place of the location cards when the scan found nothing but did not cover every
// location, so that nothing unread is shown as a clean zero: each such place with its coverage
// status and what that status means. `locations` is CleanupPagePresenter.uncoveredLocations.
LiquidGlassSurface {
    id: root
    property var locations: []

    padding: 24
    radius: 18
    tint: AppTheme.warning
    interactive: false
    Accessible.role: Accessible.Grouping

    ColumnLayout {
        width: root.availableWidth
        spacing: 16
        Repeater {
            model: root.locations
            delegate: RowLayout {
                id: place
                required property var modelData
                required property int index
                objectName: "uncoveredLocation" + index
                Layout.fillWidth: true
                spacing: 16
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.name + " " + modelData.coverage.title
                Accessible.description: modelData.coverage.explanation
                SymbolImage {
                    Layout.alignment: Qt.AlignTop
                    name: place.modelData.coverage.symbol
                    size: TextStyle.title3 + 4
                    color: AppTheme[place.modelData.coverage.tone]
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    RowLayout {
                        spacing: 8
                        Text {
                            objectName: "uncoveredLocationName"
                            text: place.modelData.name
                            textFormat: Text.PlainText
                            color: AppTheme.primaryText
                            font.pixelSize: TextStyle.headline
                            font.weight: Font.DemiBold
                            Accessible.ignored: true
                        }
                        CoverageStatusBadge {
                            objectName: "uncoveredLocationStatus"
                            text: place.modelData.coverage.title
                            symbol: place.modelData.coverage.symbol
                            tone: place.modelData.coverage.tone
                            Accessible.ignored: true
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: place.modelData.coverage.explanation
                        textFormat: Text.PlainText
                        color: AppTheme.secondaryText
                        font.pixelSize: TextStyle.body
                        wrapMode: Text.Wrap
                        Accessible.ignored: true
                    }
                }
            }
        }
    }
}
