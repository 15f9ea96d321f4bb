import QtQuick
import Mirelune.Space

// The space-analysis results: what the last scan found, shown beside the scope column.
Item {
    id: root
    required property SpaceAnalysisResultsViewModel model
    // Where the manual-trash panel sits, under the large-file list.
    property Component trashPanel: null

    implicitWidth: 640
    implicitHeight: 480
}
