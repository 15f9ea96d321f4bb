import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// One record of the history list: domain, title, completion time, status counts and the succeeded
// capacity. `row` is one entry of the page presenter's `rows`. The list's row around it is what
// assistive technology reads.
ColumnLayout {
    id: root
    property var row

    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 6
        SymbolImage { name: root.row.domainSymbol; size: TextStyle.body + 2 }
        Text {
            objectName: "rowDomainTitle"
            text: root.row.domainTitle
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.body
            font.weight: Font.DemiBold
        }
        Item { Layout.fillWidth: true }
        SymbolImage {
            name: root.row.complete ? "doc.text.magnifyingglass" : "exclamationmark.bubble"
            color: root.row.complete ? AppTheme.accent : AppTheme.warning
            size: TextStyle.body + 2
        }
    }
    Text {
        Layout.fillWidth: true
        text: root.row.title
        textFormat: Text.PlainText
        color: AppTheme.primaryText
        font.pixelSize: TextStyle.callout
        maximumLineCount: 2
        elide: Text.ElideRight
        wrapMode: Text.Wrap
    }
    Text {
        text: root.row.completedAtText
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.caption
    }
    Text {
        objectName: "rowStatusLine"
        Layout.fillWidth: true
        text: root.row.statusLine
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.caption2
        wrapMode: Text.Wrap
    }
    RowLayout {
        Layout.bottomMargin: 4
        spacing: 4
        SymbolImage { name: "trash.fill"; color: AppTheme.healthy; size: TextStyle.caption + 2 }
        Text {
            text: root.row.succeededText
            textFormat: Text.PlainText
            color: AppTheme.healthy
            font.pixelSize: TextStyle.caption
            font.weight: Font.Medium
        }
    }
}
