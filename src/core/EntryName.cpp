/*
 * Turns raw name bytes into text, strictly in decoded() and leniently in shown(), which tries the
 * strict way first.
 */
#include "EntryName.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <algorithm>

namespace EntryName {

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::optional<QString> decoded(QByteArrayView bytes)
{
    // ASCII bytes mean the same in Latin-1 and UTF-8, so such names, and empty ones, need no
    // decoder.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    // Stateless makes a sequence cut off at the end an error instead of input held for a next
    // call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // The error flag is meaningful only after the assignment to QString above has run the
    // decoding.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString shown(QByteArrayView bytes)
{
    if (std::optional<QString> text = decoded(bytes))
        return *std::move(text);
    return QString::fromUtf8(bytes);
}

QString notUtf8Message()
{
    return QCoreApplication::translate("EntryName", "名称不是有效的 UTF-8 文本，已跳过");
}

} // namespace EntryName
