import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Uninstall
import Mirelune.IgnoreBanner

// The uninstaller section after a completed application scan: the notice of unread locations, the
// place of the ignore-list status banner, and two columns: the list pane (counts, search, order, the
// applications, a rescan) and the selected application's detail, or a placeholder. Keeps no state:
// the search text and the order are the section's, the selection is the view model's.
ColumnLayout {
    id: root
    required property UninstallerViewModel viewModel
    required property UninstallerPagePresenter presenter
    property string searchText
    property string sortOption: "name"
    // The least height of the two columns; the section grows it with the window.
    property real columnHeight: 500
    // The room the ignore-list status banner takes above the columns, which the section leaves out
    // of the columns' height.
    readonly property real bannerSpace: ignoreBanner.height + spacing
    // The selected application's pane, built by the section.
    property Component detailComponent: null
    readonly property alias applications: filtered
    signal searchEdited(string text)
    signal sortChosen(string option)
    signal restartAction()
    signal manageIgnoreListAction()

    spacing: 16

    FilteredApplicationListModel {
        id: filtered
        viewModel: root.viewModel
        searchText: root.searchText
        sortOption: root.sortOption
    }

    ScanCoverageNotice {
        objectName: "scanCoverageNotice"
        Layout.fillWidth: true
        visible: root.presenter.accessIssues.length > 0
        issues: root.presenter.accessIssues
    }

    IgnoreListStatusBanner {
        id: ignoreBanner
        objectName: "ignoreListStatusBanner"
        Layout.fillWidth: true
        loadState: root.presenter.ignoreList ? root.presenter.ignoreList.loadState : "loading"
        failureMessage: root.presenter.ignoreList ? root.presenter.ignoreList.loadFailureMessage : ""
        ignoredCount: root.presenter.ignoredItemCount
        onManageAction: root.manageIgnoreListAction()
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.minimumHeight: root.columnHeight
        spacing: 24

        // As tall as the columns' visible room, not as the detail beside it: the list and its
        // placeholder stay on screen however long the detail grows.
        Rectangle {
            objectName: "applicationListPane"
            Layout.preferredWidth: 310
            Layout.preferredHeight: root.columnHeight
            Layout.alignment: Qt.AlignTop
            radius: 18
            color: AppTheme.cardSurface
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.45 * 0.22)

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 12
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        text: qsTr("已安装应用")
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        color: AppTheme.primaryText
                        font.pixelSize: TextStyle.headline
                        font.weight: Font.DemiBold
                    }
                    Item { Layout.fillWidth: true }
                    Text {
                        objectName: "applicationCount"
                        text: root.presenter.applicationCountText
                        textFormat: Text.PlainText
                        color: AppTheme.secondaryText
                        font.pixelSize: TextStyle.caption
                    }
                }

                Text {
                    objectName: "ignoredCountsLine"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: root.presenter.ignoredCountsLine
                    textFormat: Text.PlainText
                    color: AppTheme.accent
                    font.pixelSize: TextStyle.caption2
                    wrapMode: Text.Wrap
                }

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 32
                    radius: 8
                    color: AppTheme.recessedSurface
                    border.width: 1
                    border.color: searchField.activeFocus ? Qt.alpha(AppTheme.accent, 0.7) : "transparent"
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 10
                        anchors.rightMargin: 10
                        spacing: 8
                        SymbolImage {
                            name: "magnifyingglass"
                            size: 15
                            color: AppTheme.secondaryText
                        }
                        // The bare field; its placeholder is drawn below as plain text.
                        T.TextField {
                            id: searchField
                            objectName: "applicationSearchField"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            text: root.searchText
                            onTextEdited: root.searchEdited(text)
                            color: AppTheme.primaryText
                            font.pixelSize: TextStyle.body
                            verticalAlignment: TextInput.AlignVCenter
                            selectionColor: Qt.alpha(AppTheme.accent, 0.4)
                            selectedTextColor: AppTheme.primaryText
                            selectByMouse: true
                            Accessible.name: qsTr("搜索名称或 Bundle ID")
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: searchField.text === "" && !searchField.preeditText
                                text: qsTr("搜索名称或 Bundle ID")
                                textFormat: Text.PlainText
                                color: AppTheme.tertiaryText
                                font: searchField.font
                                Accessible.ignored: true
                            }
                        }
                    }
                }

                Rectangle {
                    objectName: "sortPicker"
                    Layout.fillWidth: true
                    implicitHeight: 30
                    radius: 8
                    color: AppTheme.recessedSurface
                    // A group of radio buttons, one per order, one Tab stop whose order the arrow
                    // keys move; the current one reads as checked.
                    Accessible.role: Accessible.Grouping
                    Accessible.name: qsTr("排序")
                    Accessible.description: qsTr("调整应用列表的排序方式")
                    OptionGroup.enabled: true
                    RowLayout {
                        anchors.fill: parent
                        anchors.margins: 2
                        spacing: 2
                        Repeater {
                            model: filtered.sortOptions
                            delegate: T.RadioButton {
                                id: segment
                                required property var modelData
                                readonly property bool current: root.sortOption === modelData.id
                                objectName: "sortOption_" + modelData.id
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                Layout.fillHeight: true
                                hoverEnabled: true
                                focusPolicy: Qt.StrongFocus
                                // The order is the section's: a click asks for it and `checked`
                                // follows what the section holds.
                                checked: current
                                autoExclusive: false
                                // The group around says what the options do.
                                Accessible.name: modelData.title
                                onClicked: {
                                    root.sortChosen(modelData.id)
                                    checked = Qt.binding(() => segment.current)
                                }
                                background: Rectangle {
                                    radius: 6
                                    color: segment.current ? Qt.alpha(AppTheme.indigo, 0.45)
                                         : segment.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
                                    FocusRing { control: segment; radius: 8 }
                                }
                                contentItem: Text {
                                    text: segment.modelData.title
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    color: AppTheme.primaryText
                                    font.pixelSize: TextStyle.caption
                                    font.weight: segment.current ? Font.DemiBold : Font.Normal
                                    Accessible.ignored: true
                                }
                            }
                        }
                    }
                }

                KeyboardListView {
                    id: list
                    objectName: "applicationList"
                    Accessible.role: Accessible.List
                    Accessible.name: qsTr("已安装应用")
                    selectedIndex: filtered.selectedRow
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.minimumHeight: 200
                    clip: true
                    spacing: 2
                    model: filtered
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                    delegate: ApplicationListRow {
                        required property var model
                        objectName: "applicationRow_" + model.name
                        width: ListView.view.width
                        name: model.name
                        path: model.path
                        versionLine: model.versionLine
                        accessibleLabel: model.accessibleLabel
                        isSelected: root.viewModel.selectedApplicationID === model.applicationID
                        onChooseAction: root.viewModel.selectApplication(model.applicationID)
                    }

                    // The standard placeholder of a search without results, naming the search;
                    // over the list's own area, not its (empty) content.
                    ContentUnavailablePlaceholder {
                        objectName: "applicationListEmpty"
                        parent: list
                        anchors.fill: parent
                        visible: list.count === 0
                        title: root.searchText.length > 0 ? qsTr("没有“%1”的结果").arg(root.searchText)
                                                          : qsTr("没有结果")
                        symbol: "magnifyingglass"
                        description: qsTr("请检查拼写或尝试新的搜索。")
                    }
                }

                SymbolButton {
                    objectName: "rescanApplicationsButton"
                    text: qsTr("重新扫描")
                    symbol: "arrow.clockwise"
                    onClicked: root.restartAction()
                }
            }
        }

        Item {
            objectName: "applicationDetailArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: detailLoader.item ? detailLoader.item.implicitHeight : 0

            ContentUnavailablePlaceholder {
                objectName: "noApplicationSelected"
                anchors.fill: parent
                visible: !root.presenter.hasSelectedApplication
                title: qsTr("请选择应用")
                symbol: "app.dashed"
                description: qsTr("从左侧列表选择一个应用以检查身份和关联残留。")
            }

            Loader {
                id: detailLoader
                objectName: "applicationDetailLoader"
                width: parent.width
                active: root.presenter.hasSelectedApplication
                sourceComponent: root.detailComponent
            }
        }
    }
}
