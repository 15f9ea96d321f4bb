/*
 * Decides whether Qt Quick draws with its software backend and sets that for the process. The
 * evidence is taken from cheap to costly: environment variables first, then a throwaway OpenGL
 * context only when they settle nothing. The decision receives the environment and the renderer
 * query as arguments, so it can run without a graphics stack.
 */
#include "QuickBackendChoice.h"

#include "AppLogging.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <algorithm>

namespace {

const QByteArrayList softwareRasterizerNames = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};

// Unset, empty, "0" and "false" in any letter case count as off; any other text, such as "1",
// counts as on.
bool quickBackendSettingIsTrue(const QString &value)
{
    return !value.isEmpty() && value != u"0" && value.compare(u"false", Qt::CaseInsensitive) != 0;
}

} // namespace

bool QuickBackendChoice::isSoftwareRasterizer(const QByteArray &renderer)
{
    // The names in the list are lower case, so the renderer must be lowered before the substring
    // search. An empty renderer contains none of them and gives false.
    const QByteArray lower = renderer.toLower();
    return std::any_of(softwareRasterizerNames.cbegin(), softwareRasterizerNames.cend(),
                       [&](const QByteArray &name) { return lower.contains(name); });
}

QuickBackendChoice::Backend QuickBackendChoice::choose(const QProcessEnvironment &environment,
                                                       const std::function<QByteArray()> &renderer)
{
    if (!environment.value(QStringLiteral("QT_QUICK_BACKEND")).isEmpty())
        return Backend::unchanged;
    if (quickBackendSettingIsTrue(environment.value(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"))) ||
        isSoftwareRasterizer(environment.value(QStringLiteral("GALLIUM_DRIVER")).toUtf8()))
        return Backend::software;
    return isSoftwareRasterizer(renderer()) ? Backend::software : Backend::unchanged;
}

QByteArray QuickBackendChoice::platformRenderer()
{
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return {};
    // glGetString needs the current context and may return null. The text belongs to the OpenGL
    // implementation, so it is copied before the context is released.
    const auto *name = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    const QByteArray renderer(name ? name : "");
    context.doneCurrent();
    return renderer;
}

QuickBackendChoice::Backend QuickBackendChoice::apply()
{
    // Filled only when choose() has to ask OpenGL. If it is still empty after a software decision,
    // the environment settled the matter, which is how the log message picks its wording.
    QByteArray renderer;
    const Backend backend = choose(QProcessEnvironment::systemEnvironment(), [&renderer] {
        renderer = platformRenderer();
        return renderer;
    });
    if (backend == Backend::software) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        qCInfo(lcApp, "OpenGL draws in software (%s); Qt Quick repaints only what changed.",
               renderer.isEmpty() ? "set in the environment" : renderer.constData());
    }
    return backend;
}
