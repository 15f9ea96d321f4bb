import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Settings

// The first-run guide: a card with the header, the current screen's principles (or, on the last
// screen, the permission summary) and the row of buttons. It only explains: no button requests a
// permission, opens the system settings or touches a file; "开始使用" records completion through the
// model and then emits finished(). "跳过" jumps to the last screen and never ends the guide.
// Assistive technology reads the guide as a dialog named by the screen's title. The keyboard starts on
// the button that moves the guide on, and comes back to it whenever a change of screen hides or
// disables the button that had it.
Rectangle {
    id: guide
    required property OnboardingViewModel viewModel
    readonly property int step: viewModel.step
    readonly property string positionText: OnboardingScreen.positionText(step)
    signal finished()

    objectName: "onboardingView"
    implicitWidth: 620
    implicitHeight: column.implicitHeight + 64
    radius: 18
    color: AppTheme.reduceTransparency ? AppTheme.obsidian : AppTheme.overlayMaterial
    clip: true
    Accessible.role: Accessible.Dialog
    Accessible.name: OnboardingScreen.title(step)
    Accessible.description: OnboardingScreen.subtitle(step)

    // How the focus last reached one of the guide's buttons, so that focus moved on by a change of
    // screen keeps showing its ring when it came from the keyboard.
    property int buttonFocusReason: Qt.OtherFocusReason
    Connections {
        target: guide.Window.window
        function onActiveFocusItemChanged() {
            const focused = guide.Window.activeFocusItem
            if (guide.holds(focused) && focused.visualFocus !== undefined)
                guide.buttonFocusReason = focused.focusReason
        }
    }
    onStepChanged: Qt.callLater(guide.keepFocusOnShownButton)

    function holds(item) {
        for (let up = item; up; up = up.parent) {
            if (up === guide)
                return true
        }
        return false
    }
    function keepFocusOnShownButton() {
        const focused = guide.Window.activeFocusItem
        if (guide.holds(focused) && focused.visible && focused.enabled)
            return
        const forward = finishButton.visible ? finishButton : nextButton
        forward.forceActiveFocus(guide.buttonFocusReason)
    }

    ColumnLayout {
        id: column
        x: 32
        y: 32
        width: guide.width - 64
        spacing: 24

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    Layout.alignment: Qt.AlignBaseline
                    text: qsTr("欢迎使用 Mire Lune")
                    textFormat: Text.PlainText
                    color: AppTheme.primaryText
                    font.pixelSize: 20
                    font.weight: Font.Bold
                }
                Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
                Text {
                    objectName: "onboardingPosition"
                    Layout.alignment: Qt.AlignBaseline
                    text: guide.positionText
                    textFormat: Text.PlainText
                    color: AppTheme.secondaryText
                    font.pixelSize: 11
                    Accessible.role: Accessible.StaticText
                    Accessible.name: qsTr("引导进度")
                    Accessible.description: text
                }
            }
            Text {
                text: qsTr("三步了解核心规则，约 20 秒。")
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: 11
            }
        }

        ColumnLayout {
            objectName: "onboardingContent"
            Layout.fillWidth: true
            spacing: 16
            Text {
                objectName: "onboardingTitle"
                text: OnboardingScreen.title(guide.step)
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: 14
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                Layout.fillWidth: true
                text: OnboardingScreen.subtitle(guide.step)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.secondaryText
                font.pixelSize: 12
            }
            Repeater {
                model: OnboardingScreen.principles(guide.step)
                delegate: OnboardingFactRow {
                    required property var modelData
                    objectName: "principle_" + modelData.id
                    Layout.fillWidth: true
                    symbol: modelData.symbol
                    symbolSize: 20
                    title: modelData.title
                    detail: modelData.statement
                    accessibleLabel: modelData.label
                }
            }
            ColumnLayout {
                objectName: "permissionSummary"
                visible: OnboardingScreen.showsPermissionSummary(guide.step)
                Layout.fillWidth: true
                spacing: 8
                Accessible.role: Accessible.StaticText
                Accessible.name: OnboardingScreen.permissionSummaryLabel
                Accessible.description: OnboardingScreen.permissionSummaryValue
                AccessibleElement.combined: true
                Repeater {
                    model: OnboardingScreen.permissionFacts
                    delegate: OnboardingFactRow {
                        required property var modelData
                        Layout.fillWidth: true
                        symbol: modelData.symbol
                        title: modelData.title
                        detail: modelData.detail
                    }
                }
                Text {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    text: OnboardingScreen.permissionSummaryNote
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppTheme.secondaryText
                    font.pixelSize: 11
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SettingsButton {
                objectName: "onboardingBack"
                text: qsTr("上一步")
                enabled: OnboardingScreen.canGoBack(guide.step)
                accessibleName: qsTr("返回上一屏")
                accessibleValue: OnboardingScreen.backValue(guide.step)
                onClicked: guide.viewModel.back()
            }
            SettingsButton {
                objectName: "onboardingSkip"
                look: "borderless"
                text: qsTr("跳过")
                enabled: OnboardingScreen.canSkip(guide.step)
                accessibleName: qsTr("跳过剩余说明，直达最后一屏")
                accessibleHint: qsTr("不会跳过任何权限说明，也不会申请任何权限")
                onClicked: guide.viewModel.step = OnboardingScreen.lastStep
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
            SettingsButton {
                id: nextButton
                objectName: "onboardingNext"
                focus: true
                visible: !OnboardingScreen.showsFinish(guide.step)
                look: "prominent"
                text: qsTr("下一步")
                // The position is read once, by "引导进度".
                accessibleName: qsTr("进入下一屏")
                onClicked: guide.viewModel.next()
            }
            SettingsButton {
                id: finishButton
                objectName: "onboardingFinish"
                visible: OnboardingScreen.showsFinish(guide.step)
                look: "prominent"
                text: qsTr("开始使用")
                accessibleName: qsTr("完成首次使用说明并开始使用")
                accessibleHint: qsTr("本引导不会申请任何权限")
                onClicked: {
                    guide.viewModel.finish()
                    guide.finished()
                }
            }
        }
    }
}
