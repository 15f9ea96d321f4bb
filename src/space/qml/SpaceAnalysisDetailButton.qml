import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// The button at the foot of a space-analysis card that opens or closes its detail part. It only
// changes what is shown; assistive technology reads it as expanded or collapsed with the part.
SymbolButton {
    property bool expanded: false
    property string accessibleValue
    property string accessibleHint

    objectName: "detailToggle"
    Accessible.name: text
    Accessible.description: accessibleValue + "，" + accessibleHint
}
