#pragma once

#include <QQuickAsyncImageProvider>
#include <QString>
#include <QUrl>

// Serves application icons to QML as "image://applicationicon/<id>", where the id is the bundle
// path in base64url (so that no path character can change the address). Each request is read by
// ApplicationIconReader on the global thread pool, never on the UI thread. A bundle without a
// readable icon gives the one-pixel transparent image `isPlaceholder()` recognises, for which
// ApplicationIcon.qml draws the generic application symbol; an Image therefore never fails.
// Owned by the engine it is installed on.
class ApplicationIconProvider : public QQuickAsyncImageProvider
{
public:
    static QString providerName();
    static QUrl sourceFor(const QString &bundlePath);
    // The bundle path of an id, or an empty text for an id that is none.
    static QString bundlePathOf(const QString &id);
    // The one-pixel transparent image that stands for "no icon".
    static QImage placeholder();
    static bool isPlaceholder(const QImage &image);

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;
};
