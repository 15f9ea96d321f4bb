#pragma once

#include <QImage>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

// What the in-app preview shows of one file, read once from a descriptor opened without following a
// link: the picture of an image (decoded where it was read, never on the UI thread), the start of a
// text file as plain text, or else only the name, size and type. The content is a snapshot: the file
// is never opened by another program and never read again for this preview. Shared by the cleanup
// review and the manual trash of large files. Plain value, any thread.
struct FilePreview
{
    enum class Kind
    {
        image,
        text,
        summary
    };

    // The most of a text file that is shown.
    static constexpr qint64 textByteLimit = 64 * 1024;
    // Larger images are summarised instead of decoded.
    static constexpr qint64 imageByteLimit = 16 * 1024 * 1024;
    // A decoded picture is reduced to fit this many pixels on its longer side, so that showing it
    // costs the window little whatever the file held.
    static constexpr int pictureSideLimit = 2048;

    Kind kind = Kind::summary;
    QString fileName;
    qint64 byteCount = 0;
    // The type as detected from the content (and the name, for the summary's description).
    QString mimeTypeName;
    QString kindText;
    // Text files: the start of the file, decoded as UTF-8; an incomplete last character is left out.
    QString text;
    bool textTruncated = false;
    // Images: the decoded picture, at most pictureSideLimit on its longer side; null otherwise.
    QImage picture;

    // The values of the generic preview pane: kind ("image", "text" or "summary"), fileName,
    // sizeText, kindText, text, picture (a QImage, null unless an image) and note (why only part is
    // shown, or empty).
    QVariantMap toVariantMap() const;

    bool operator==(const FilePreview &) const = default;
};
