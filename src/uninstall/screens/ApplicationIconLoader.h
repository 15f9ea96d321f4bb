#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// Loads one application's icon for QML: ApplicationIconReader runs on the global thread pool, never
// on the UI thread, and the image arrives here once read. Only the latest request is published; a
// loader that goes away meanwhile drops its result. `image` is drawn by a PreviewPicture, so no
// texture outlives the window. Created by ApplicationIcon.qml; UI thread.
class ApplicationIconLoader : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    // The square the icon is scaled to fit, in pixels.
    Q_PROPERTY(int pixelSize READ pixelSize WRITE setPixelSize NOTIFY pixelSizeChanged)
    // A QImage once the icon is read; nothing while it loads or when the bundle gives none.
    Q_PROPERTY(QVariant image READ image NOTIFY imageChanged)
    Q_PROPERTY(bool hasIcon READ hasIcon NOTIFY imageChanged)
    // False once the latest request has ended, with or without an icon.
    Q_PROPERTY(bool loading READ loading NOTIFY imageChanged)

public:
    explicit ApplicationIconLoader(QObject *parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString &path);
    int pixelSize() const { return m_pixelSize; }
    void setPixelSize(int pixelSize);
    QVariant image() const;
    bool hasIcon() const { return !m_image.isNull(); }
    bool loading() const { return m_loading; }

Q_SIGNALS:
    void pathChanged();
    void pixelSizeChanged();
    void imageChanged();

private:
    void restart();
    QCoro::Task<> load(QString path, int pixelSize, quint64 generation);

    QString m_path;
    int m_pixelSize = 128;
    QImage m_image;
    bool m_loading = false;
    quint64 m_generation = 0;
};
