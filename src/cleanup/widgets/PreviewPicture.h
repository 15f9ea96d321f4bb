#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// Draws a picture decoded elsewhere (the candidate preview decodes on its worker), fitted into the
// item with its proportions kept and centred. Nothing is read or decoded here, so showing even a
// large file's picture costs the window only the drawing. UI thread.
class PreviewPicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // A QImage; anything else shows nothing.
    Q_PROPERTY(QVariant image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
    Q_PROPERTY(QSize imageSize READ imageSize NOTIFY imageChanged)

public:
    explicit PreviewPicture(QQuickItem *parent = nullptr);

    QVariant image() const { return QVariant::fromValue(m_image); }
    void setImage(const QVariant &image);
    bool hasImage() const { return !m_image.isNull(); }
    QSize imageSize() const { return m_image.size(); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void imageChanged();

private:
    QImage m_image;
};
