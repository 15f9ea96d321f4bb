/*
 * Carries one icon request through the pool: the response starts a job, the job reads the icon and
 * emits done(), and finish() stores the image before it announces the end to the engine.
 */
#include "ApplicationIconResponse.h"

#include "ApplicationIconProvider.h"
#include "ApplicationIconReader.h"

#include <QThreadPool>

ApplicationIconJob::ApplicationIconJob(QString bundlePath, QSize requestedSize)
    : m_bundlePath(std::move(bundlePath)), m_requestedSize(requestedSize)
{
    // run() ends with deleteLater(), so the pool must not delete the job as well.
    setAutoDelete(false);
}

void ApplicationIconJob::run()
{
    const std::optional<QImage> icon =
        m_bundlePath.isEmpty() ? std::nullopt : ApplicationIconReader::read(m_bundlePath, m_requestedSize);
    Q_EMIT done(icon.value_or(ApplicationIconProvider::placeholder()));
    deleteLater();
}

ApplicationIconResponse::ApplicationIconResponse(const QString &bundlePath, QSize requestedSize)
{
    auto *job = new ApplicationIconJob(bundlePath, requestedSize);
    // Connected before the start, since a fast job could otherwise emit done() unheard. Queued,
    // because done() is emitted on a pool thread.
    connect(job, &ApplicationIconJob::done, this, &ApplicationIconResponse::finish, Qt::QueuedConnection);
    QThreadPool::globalInstance()->start(job);
}

QQuickTextureFactory *ApplicationIconResponse::textureFactory() const
{
    return QQuickTextureFactory::textureFactoryForImage(m_image);
}

void ApplicationIconResponse::finish(const QImage &image)
{
    m_image = image;
    Q_EMIT finished();
}
