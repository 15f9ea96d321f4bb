/*
 * Hashes the salt followed by the sorted folder paths, each led by the separator U+001F, and
 * returns the digest as hexadecimal text.
 */
#include "SpaceChangeFingerprint.h"

#include <openssl/evp.h>

#include <algorithm>

namespace SpaceChangeFingerprint {

std::optional<QString> compute(const QStringList &normalizedScopes, const QString &saltHex)
{
    if (normalizedScopes.isEmpty())
        return std::nullopt;
    QList<QByteArray> scopes;
    for (const QString &scope : normalizedScopes) {
        // A path holding the separator could make two different folder lists hash the same text.
        if (scope.isEmpty() || scope.contains(QChar(0x1F)))
            return std::nullopt;
        scopes.append(scope.toUtf8());
    }
    if (!std::all_of(saltHex.begin(), saltHex.end(),
                     [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); }))
        return std::nullopt;
    // QByteArray compares its bytes as unsigned values, a proper prefix first.
    std::sort(scopes.begin(), scopes.end());
    // Salt ab with folders /b and /a gives ab, U+001F, /a, U+001F, /b, whatever order they came
    // in.
    QByteArray text = saltHex.toUtf8();
    for (const QByteArray &scope : scopes) {
        text.append('\x1F');
        text.append(scope);
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.constData(), std::size_t(text.size()), digest, &length, EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    // SHA-256 yields 32 bytes, hence 64 digits, the length the store requires on loading.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex());
}

} // namespace SpaceChangeFingerprint
