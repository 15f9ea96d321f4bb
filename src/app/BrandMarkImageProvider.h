#pragma once

#include <QQuickImageProvider>

// Serves the brand mark (an SVG of the bundle) to the windows as "image://brand/mark", drawn at the
// size each Image asks for, exactly as Qt draws the file itself. The one difference is where its
// texture lives: a texture of its own, never Qt's shared image atlas, which would allocate an atlas
// of the window's size (2048 × 1024 for the main window, 8 MiB) for one small picture. Owned by
// the QML engine; asked on the UI thread.
class BrandMarkImageProvider : public QQuickImageProvider
{
public:
    static constexpr auto providerId = "brand";

    explicit BrandMarkImageProvider(QString svgPath);

    // "image://brand/mark", or an empty address when there is no file to draw.
    static QUrl markUrl(const QString &svgPath);

    QQuickTextureFactory *requestTexture(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QString m_svgPath;
};
