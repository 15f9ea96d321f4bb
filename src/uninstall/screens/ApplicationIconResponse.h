#pragma once

#include <QImage>
#include <QObject>
#include <QQuickImageResponse>
#include <QRunnable>
#include <QSize>
#include <QString>

// Reads one application icon on the global thread pool and hands the image over; the response may
// be gone by then, which only cuts the connection. Deletes itself after running.
class ApplicationIconJob : public QObject, public QRunnable
{
    Q_OBJECT

public:
    ApplicationIconJob(QString bundlePath, QSize requestedSize);
    void run() override;

Q_SIGNALS:
    void done(QImage image);

private:
    QString m_bundlePath;
    QSize m_requestedSize;
};

// One pending icon for QML: the icon, or the provider's placeholder when the bundle gives none.
// Created by ApplicationIconProvider on the thread that asks; finishes on that thread.
class ApplicationIconResponse : public QQuickImageResponse
{
    Q_OBJECT

public:
    ApplicationIconResponse(const QString &bundlePath, QSize requestedSize);
    QQuickTextureFactory *textureFactory() const override;

private:
    void finish(const QImage &image);

    QImage m_image;
};
