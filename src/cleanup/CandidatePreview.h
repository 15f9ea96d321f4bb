#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

// What the in-app preview shows of one candidate file, read once from the checked file: the picture
// of an image, the start of a text file as plain text, or else only the name, size and type. The
// content is a snapshot: the file is never opened by another program and never read again for this
// preview. Plain value, any thread.
struct CandidatePreview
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

    Kind kind = Kind::summary;
    QString fileName;
    qint64 byteCount = 0;
    // The type as detected from the content (and the name, for the summary's description).
    QString mimeTypeName;
    QString kindText;
    // Text files: the start of the file, decoded as UTF-8; an incomplete last character is left out.
    QString text;
    bool textTruncated = false;
    // Images: the file's bytes, handed to the view as a data URL so that nothing reads the path again.
    QByteArray imageData;

    // The values of the generic preview pane: kind ("image", "text" or "summary"), fileName,
    // sizeText, kindText, text, imageSource (a data URL or empty) and note (why only part is shown,
    // or empty).
    QVariantMap toVariantMap() const;

    bool operator==(const CandidatePreview &) const = default;
};
