import QtQuick
import Mirelune.Cleanup.Widgets

// A capacity tile of the receipt summary: symbol, caption and value, laid out like ScanMetric.
ScanMetric {
}
