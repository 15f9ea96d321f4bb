/*
 * Sorts the members by key, then appends key, colon and value of each to one buffer. Keys and text
 * values both go through appendString(), which checks for lone surrogates before it writes. Its
 * first error ends the whole call, so the caller gets either the complete object or a diagnostic.
 */
#include "CanonicalJsonWriter.h"

#include <algorithm>

namespace CanonicalJsonWriter {

namespace {

bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (QChar::isHighSurrogate(unit)) {
            if (i + 1 == text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                return true;
            // Steps over the low half of a valid pair, which would otherwise be taken for a lone
            // one.
            ++i;
        } else if (QChar::isLowSurrogate(unit)) {
            return true;
        }
    }
    return false;
}

std::expected<void, QString> appendString(QByteArray &out, const QString &text)
{
    if (hasLoneSurrogate(text))
        return std::unexpected(QStringLiteral("text holds a lone surrogate"));
    static constexpr char hexDigits[] = "0123456789abcdef";
    out += '"';
    for (const char byte : text.toUtf8()) {
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(byte) < 0x20) {
                out += "\\u00";
                out += hexDigits[(byte >> 4) & 0xF];
                out += hexDigits[byte & 0xF];
            } else {
                out += byte;
            }
        }
    }
    out += '"';
    return {};
}

} // namespace

std::expected<QByteArray, QString> object(std::vector<Member> members)
{
    // QString compares UTF-16 code units, regardless of locale. Equal keys are not merged: both
    // are written, in the order given.
    std::ranges::stable_sort(members, [](const Member &a, const Member &b) { return a.first < b.first; });
    QByteArray out = "{";
    for (const Member &member : members) {
        if (out.size() > 1)
            out += ',';
        if (auto written = appendString(out, member.first); !written)
            return std::unexpected(written.error());
        out += ':';
        if (const qint64 *number = std::get_if<qint64>(&member.second)) {
            out += QByteArray::number(*number);
        } else if (auto written = appendString(out, std::get<QString>(member.second)); !written) {
            return std::unexpected(written.error());
        }
    }
    out += '}';
    return out;
}

} // namespace CanonicalJsonWriter
