import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.AppModel
import Mirelune.Health

// The "本机状态" page of the main window's overview section: when the last sample was taken and how
// often sampling runs, the health score with its basis, the evidence cards, the four trend charts,
// the reminders and what the numbers can and cannot tell. While shown it is one sampling consumer of
// the shared health model, registered by its presenter; it only reads, and offers no navigation.
// Its host in the application hands it the models.
Item {
    id: page
    required property QtObject viewModel
    property AppSettings settings
    property QtObject spaceAnalysisResults
    readonly property alias presenter: pagePresenter

    objectName: "dashboardView"
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("本机状态")

    DashboardPagePresenter {
        id: pagePresenter
        viewModel: page.viewModel
        settings: page.settings
        spaceAnalysisResults: page.spaceAnalysisResults
        // A window closed to the tray or minimised shows nothing, so the page samples no more.
        shown: page.visible && page.Window.visibility !== Window.Hidden
               && page.Window.visibility !== Window.Minimized
    }

    Flickable {
        id: scroller
        objectName: "dashboardScroller"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: content.implicitHeight + 64
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn; visible: scroller.contentHeight > scroller.height }

        ColumnLayout {
            id: content
            x: 32
            y: 32
            width: Math.min(scroller.width - 64, 1080)
            spacing: 24

            DashboardHeader {
                Layout.fillWidth: true
                presenter: pagePresenter
            }

            DashboardScoreCard {
                Layout.fillWidth: true
                presenter: pagePresenter
            }

            DashboardGridSection {
                objectName: "evidenceSection"
                Layout.fillWidth: true
                title: qsTr("状态证据卡")
                note: qsTr("先看结果和建议，依据与限制可展开")
                // By count, so that a new sample updates the cards in place and an opened disclosure
                // stays open.
                model: pagePresenter.evidenceCardCount
                delegate: SystemHealthEvidenceCardView {
                    required property int index
                    card: pagePresenter.evidenceCards[index] ?? ({})
                }
            }

            DashboardGridSection {
                objectName: "trendSection"
                Layout.fillWidth: true
                title: qsTr("趋势")
                note: qsTr("数据不足时不绘制、不预测")
                model: pagePresenter.trendSectionCount
                delegate: SystemHealthTrendSection {
                    required property int index
                    readonly property var section: pagePresenter.trendSections[index] ?? ({})
                    series: section.series ?? ""
                    points: section.points ?? []
                    hasEnoughPoints: section.hasEnoughPoints ?? false
                }
            }

            SystemHealthReminderPanel {
                objectName: "reminderPanel"
                Layout.fillWidth: true
                reminders: pagePresenter.reminders
                enabledKindCount: pagePresenter.enabledReminderKindCount
                onDismissRequested: index => pagePresenter.dismissReminder(index)
            }

            DashboardHonestySection {
                Layout.fillWidth: true
            }
        }
    }
}
