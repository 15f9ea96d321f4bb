/*
 * Keeps one QImage and draws it scaled and centred, asking for a repaint when a different image is
 * set.
 */
#include "PreviewPicture.h"

#include <QPainter>

PreviewPicture::PreviewPicture(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PreviewPicture::setImage(const QVariant &image)
{
    QImage picture = image.value<QImage>();
    // Cache keys compare identity, not pixels; null images share key 0, so clearing an empty item
    // signals nothing.
    if (picture.cacheKey() == m_image.cacheKey())
        return;
    m_image = std::move(picture);
    update();
    Q_EMIT imageChanged();
}

void PreviewPicture::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    // A 400x200 image in a 100x100 item becomes 100x50, drawn 25 below the top.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(width(), height()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, m_image);
}
