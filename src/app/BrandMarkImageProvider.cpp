#include "BrandMarkImageProvider.h"

#include <QImageReader>
#include <QQuickTextureFactory>
#include <QQuickWindow>

namespace {

// One picture as a texture of its own (with its alpha channel), never placed in the atlas.
class OwnTextureFactory : public QQuickTextureFactory
{
public:
    explicit OwnTextureFactory(QImage image) : m_image(std::move(image)) {}

    QSGTexture *createTexture(QQuickWindow *window) const override { return window->createTextureFromImage(m_image); }
    QSize textureSize() const override { return m_image.size(); }
    int textureByteCount() const override { return int(m_image.sizeInBytes()); }
    QImage image() const override { return m_image; }

private:
    QImage m_image;
};

// The size the picture is drawn at: the size asked for, keeping the picture's proportions, as an
// Image with a source size and PreserveAspectFit asks Qt to draw a scalable file.
QSize drawnSize(QSize original, QSize requested)
{
    if (!original.isValid())
        return requested;
    if (requested.width() > 0 && requested.height() > 0)
        return original.scaled(requested, Qt::KeepAspectRatio);
    if (requested.width() > 0)
        return {requested.width(), qMax(1, qRound(qreal(original.height()) * requested.width() / original.width()))};
    if (requested.height() > 0)
        return {qMax(1, qRound(qreal(original.width()) * requested.height() / original.height())), requested.height()};
    return original;
}

} // namespace

BrandMarkImageProvider::BrandMarkImageProvider(QString svgPath)
    : QQuickImageProvider(QQmlImageProviderBase::Texture), m_svgPath(std::move(svgPath))
{
}

QUrl BrandMarkImageProvider::markUrl(const QString &svgPath)
{
    return svgPath.isEmpty() ? QUrl() : QUrl(QStringLiteral("image://%1/mark").arg(QLatin1String(providerId)));
}

QQuickTextureFactory *BrandMarkImageProvider::requestTexture(const QString &id, QSize *size, const QSize &requestedSize)
{
    if (id != u"mark")
        return nullptr;
    QImageReader reader(m_svgPath);
    const QSize scaled = drawnSize(reader.size(), requestedSize);
    if (scaled.isValid())
        reader.setScaledSize(scaled);
    const QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    if (size)
        *size = image.size();
    return new OwnTextureFactory(image);
}
