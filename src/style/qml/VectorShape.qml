import QtQuick
import QtQuick.Shapes
import Mirelune.Style

// A Shape for every screen. Qt Quick's software renderer paints a Shape straight onto the window with
// no regard for what it repaints in that frame: a Shape that moves wholly outside the view that clips
// it is painted unclipped, over the menu bar and the page header, and one that changes in part is
// painted whole, over items above it that the frame does not repaint. Those pixels stay on screen
// until something else repaints them. On that renderer the Shape is therefore drawn into a layer of its
// own, which the window draws like an image: clipped, and only where the frame repaints. Other
// renderers draw the Shape directly.
Shape {
    layer.enabled: SceneBackend.software
}
