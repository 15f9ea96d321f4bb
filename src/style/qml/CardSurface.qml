import QtQuick
import Mirelune.Style

// The standard card: a glass surface with padding 24 and corner radius 18.
LiquidGlassSurface {
    padding: 24
    radius: 18
}
