/*
 * Flattens a preview into the map that the view reads; the kind decides which of the content
 * entries is filled.
 */
#include "CandidatePreview.h"

#include "ByteCountFormatter.h"

#include <QCoreApplication>

namespace {

QString kindWord(CandidatePreview::Kind kind)
{
    switch (kind) {
    case CandidatePreview::Kind::image:
        return QStringLiteral("image");
    case CandidatePreview::Kind::text:
        return QStringLiteral("text");
    case CandidatePreview::Kind::summary:
        break;
    }
    return QStringLiteral("summary");
}

} // namespace

QVariantMap CandidatePreview::toVariantMap() const
{
    QString note;
    // Only a shortened text gets a note. Its 64 KiB repeats textByteLimit (64 * 1024 = 65536
    // bytes), so the two must change together.
    if (kind == Kind::text && textTruncated)
        note = QCoreApplication::translate("CandidatePreview", "文件较大，这里只显示开头 64 KiB 的内容。");
    // The keys are the same for every kind, and content that does not belong to the kind is
    // blanked.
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
