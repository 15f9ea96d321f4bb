#pragma once

#include <QByteArray>
#include <QProcessEnvironment>

#include <functional>

// Chooses how Qt Quick draws, once at start, before any window exists. Where OpenGL is a software
// rasterizer (Mesa's llvmpipe, softpipe or swrast), every frame of the default renderer is drawn
// in full by the processor; Qt Quick's software backend repaints only the regions that changed, so
// there the application uses it. A backend the user named in QT_QUICK_BACKEND always stands, and
// on a graphics processor nothing changes.
namespace QuickBackendChoice {

enum class Backend
{
    unchanged,
    software
};

// Whether an OpenGL renderer string (GL_RENDERER) names a software rasterizer.
bool isSoftwareRasterizer(const QByteArray &renderer);

// The decision from the environment first (the user's QT_QUICK_BACKEND; Mesa told to rasterize in
// software), then from the renderer that `renderer` reports; `renderer` is called only when the
// environment does not settle it, and an empty answer (no OpenGL) changes nothing.
Backend choose(const QProcessEnvironment &environment, const std::function<QByteArray()> &renderer);

// The renderer of the platform's OpenGL, read from a context made on an offscreen surface and
// destroyed again; empty when no context can be made. Needs the application object.
QByteArray platformRenderer();

// Decides from this process's environment and the platform's OpenGL and sets the graphics API for
// every window made afterwards. Call once, after the application object and before any window.
Backend apply();

} // namespace QuickBackendChoice
