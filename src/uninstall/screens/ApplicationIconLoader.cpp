/*
 * Turns each change of path or pixel size into a new numbered load. The setters store the value,
 * announce it and call restart(), which clears the image and starts the coroutine. The coroutine
 * resumes with the pool's result and publishes it only while its number is still the current one.
 */
#include "ApplicationIconLoader.h"

#include "ApplicationIconReader.h"
#include "PoolJob.h"

#include <QCoroFuture>
#include <QPointer>
#include <QThreadPool>

namespace {

// Started outside the coroutine: g++ 12 destroys a closure made inside a co_await operand twice.
QFuture<std::optional<QImage>> readOnPool(const QString &path, int pixelSize)
{
    return runOnPool(*QThreadPool::globalInstance(), [path, pixelSize] {
        return ApplicationIconReader::read(path, QSize(pixelSize, pixelSize));
    });
}

} // namespace

ApplicationIconLoader::ApplicationIconLoader(QObject *parent) : QObject(parent) {}

void ApplicationIconLoader::setPath(const QString &path)
{
    if (m_path == path)
        return;
    m_path = path;
    Q_EMIT pathChanged();
    restart();
}

void ApplicationIconLoader::setPixelSize(int pixelSize)
{
    if (m_pixelSize == pixelSize || pixelSize <= 0)
        return;
    m_pixelSize = pixelSize;
    Q_EMIT pixelSizeChanged();
    restart();
}

QVariant ApplicationIconLoader::image() const
{
    return m_image.isNull() ? QVariant() : QVariant::fromValue(m_image);
}

void ApplicationIconLoader::restart()
{
    // Raised for an empty path too, so that a load still running for the former path cannot
    // publish afterwards.
    ++m_generation;
    m_image = QImage();
    m_loading = !m_path.isEmpty();
    Q_EMIT imageChanged();
    if (m_loading)
        load(m_path, m_pixelSize, m_generation);
}

QCoro::Task<> ApplicationIconLoader::load(QString path, int pixelSize, quint64 generation)
{
    QPointer<ApplicationIconLoader> self(this);
    const std::optional<QImage> icon = co_await readOnPool(path, pixelSize);
    // `self` is tested first because m_generation is a member and must not be read once the loader
    // is gone. With loads 4 and 5 pending, the result of 4 is dropped whichever arrives first.
    if (!self || generation != m_generation)
        co_return;
    m_image = icon.value_or(QImage());
    m_loading = false;
    Q_EMIT imageChanged();
}
