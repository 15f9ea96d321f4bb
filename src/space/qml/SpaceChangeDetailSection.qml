import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Space

// The detail part of the space-change card: when two scans compare, how long records are kept, what
// is stored, and what the figures can and cannot say. Made anew, collapsed, each time it is opened.
SpaceAnalysisDetailScroll {
    id: section
    required property SpaceAnalysisChangePresenter presenter

    InformationDisclosure {
        objectName: "conditionsCard"
        Layout.fillWidth: true
        title: qsTr("可比条件")
        summary: qsTr("两次扫描如何判定为可以公平比较")
        symbol: "checkmark.seal"
        tint: AppTheme.accent
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            SpaceAnalysisNoteText {
                text: qsTr("只有同时满足以下条件才显示变化：两次扫描均正常完成且未取消；匿名范围标识一致（范围集合相同，顺序无关）；分类规则版本一致；容量统计口径一致；覆盖状态一致（双方都完整读取）；无整数溢出、负值或损坏记录。")
            }
            SpaceAnalysisNoteText {
                text: qsTr("任一条件不满足时显示「暂不可比较」及具体原因，不输出增减数字；本版本不计算部分范围的共同可比子集。")
            }
        }
    }
    InformationDisclosure {
        objectName: "retentionCard"
        Layout.fillWidth: true
        title: qsTr("记录保留规则")
        summary: section.presenter.retentionSummary
        symbol: "archivebox"
        tint: AppTheme.accent
        SpaceAnalysisNoteText {
            text: qsTr("本地最多保留最近 30 条成功扫描记录，且不超过 90 天；超出时在下次成功记录时按最旧优先确定性淘汰。关闭记录只停止新增、不删除既有记录；可在设置的「空间变化记录」中一次性清除。")
            accessibleName: qsTr("记录保留规则")
            accessibleValue: section.presenter.retentionAccessibleValue
        }
    }
    InformationDisclosure {
        objectName: "privacyCard"
        Layout.fillWidth: true
        title: qsTr("存储与隐私")
        summary: qsTr("记录保存在本机应用目录")
        symbol: "lock.shield"
        tint: AppTheme.accent
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            SpaceAnalysisNoteText {
                objectName: "storageStatement"
                text: qsTr("变化记录只保存在本机应用自身的数据目录%1，包含：加盐后的匿名范围标识、七个类别各自的容量与条目数、扫描完成时间、覆盖与精度标志、记录格式与规则版本号。")
                    .arg(section.presenter.history ? qsTr("（%1）").arg(section.presenter.history.shownFolder) : "")
            }
            SpaceAnalysisNoteText {
                text: qsTr("不保存任何路径、文件名、目录名、应用名或文件清单；不联网、不上传。")
                accessibleName: qsTr("隐私边界")
                accessibleValue: qsTr("不保存任何路径、文件名、目录名、应用名或文件清单；不联网、不上传")
            }
        }
    }
    InformationDisclosure {
        objectName: "changePrecisionCard"
        Layout.fillWidth: true
        title: qsTr("精度与归因边界")
        summary: qsTr("分配大小口径；变化不推断原因")
        symbol: "ruler"
        tint: AppTheme.accent
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            SpaceAnalysisNoteText {
                objectName: "capacityLine"
                text: section.presenter.capacityLine
            }
            SpaceAnalysisNoteText {
                objectName: "placeholderLine"
                visible: text !== ""
                text: section.presenter.placeholderLine
            }
            SpaceAnalysisNoteText {
                text: qsTr("变化只说明已扫描类别统计的增加或减少，不能据此推断是某个应用产生、您做了什么操作，也不能归功于 Mire Lune 的清理；清理收据的成功容量、磁盘可用空间变化与这里的类别统计是三套独立数字，互不对账。")
                accessibleName: qsTr("归因边界")
                accessibleValue: qsTr("变化不推断具体应用、用户行为或 Mire Lune 功劳，与清理收据和磁盘可用空间互不对账")
            }
        }
    }
}
