/*
 * Converts between bundle paths and image addresses, and gives each request a response of its own.
 * sourceFor() encodes the path and requestImageResponse() decodes the id through bundlePathOf(),
 * so both must keep to the same base64 alphabet.
 */
#include "ApplicationIconProvider.h"

#include "ApplicationIconResponse.h"

#include <QImage>

QString ApplicationIconProvider::providerName()
{
    return QStringLiteral("applicationicon");
}

QUrl ApplicationIconProvider::sourceFor(const QString &bundlePath)
{
    const QByteArray id =
        bundlePath.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QUrl(QStringLiteral("image://%1/%2").arg(providerName(), QString::fromLatin1(id)));
}

QString ApplicationIconProvider::bundlePathOf(const QString &id)
{
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        id.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    const QString path = QString::fromUtf8(*decoded);
    // Only an absolute path is accepted: a decoded "Apps/A" gives the empty text, which the job
    // answers with the placeholder without reading anything.
    return path.startsWith(QLatin1Char('/')) ? path : QString();
}

QImage ApplicationIconProvider::placeholder()
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

bool ApplicationIconProvider::isPlaceholder(const QImage &image)
{
    // Only the size is compared, so a null image (0 by 0) counts as a placeholder too.
    return image.width() <= 1 && image.height() <= 1;
}

QQuickImageResponse *ApplicationIconProvider::requestImageResponse(const QString &id,
                                                                   const QSize &requestedSize)
{
    return new ApplicationIconResponse(bundlePathOf(id), requestedSize);
}
