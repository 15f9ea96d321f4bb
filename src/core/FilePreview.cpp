/*
 * Turns a finished preview into the map of values a preview pane displays, blanking the fields
 * that do not belong to its kind.
 */
#include "FilePreview.h"

#include "ByteCountFormatter.h"

#include <QCoreApplication>

namespace {

QString kindWord(FilePreview::Kind kind)
{
    switch (kind) {
    case FilePreview::Kind::image:
        return QStringLiteral("image");
    case FilePreview::Kind::text:
        return QStringLiteral("text");
    case FilePreview::Kind::summary:
        // Leaves the switch for the shared return below, which also gives a value outside the enum
        // a word.
        break;
    }
    return QStringLiteral("summary");
}

} // namespace

QVariantMap FilePreview::toVariantMap() const
{
    QString note;
    // The sentence spells out 64 KiB, so it has to change together with textByteLimit.
    if (kind == Kind::text && textTruncated)
        note = QCoreApplication::translate("FilePreview", "文件较大，这里只显示开头 64 KiB 的内容。");
    return {
        {QStringLiteral("kind"), kindWord(kind)},
        {QStringLiteral("fileName"), fileName},
        {QStringLiteral("sizeText"), ByteCountFormatter::gigabytesAndTerabytes().string(byteCount)},
        {QStringLiteral("kindText"), kindText},
        {QStringLiteral("text"), kind == Kind::text ? text : QString()},
        {QStringLiteral("picture"), kind == Kind::image ? picture : QImage()},
        {QStringLiteral("note"), note},
    };
}
