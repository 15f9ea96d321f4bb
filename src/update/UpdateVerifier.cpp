/*
 * Decides whether a downloaded update is acceptable, with the first failed check giving the
 * rejection. verifyManifest parses the manifest, checks its Ed25519 signature and only then weighs
 * channel, build and system version. verify runs that first and then looks at the package, going
 * from cheap to costly: existence, size, SHA-256 digest, and at the end the free space for
 * staging. Nothing is kept between calls.
 */
#include "UpdateVerifier.h"

#include <QFile>

#include <openssl/evp.h>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace UpdateVerifier {

namespace {

// The package is hashed in pieces of this size, so memory use does not grow with the package.
constexpr std::size_t digestChunkBytes = 1048576;

struct UpdateVerifierKeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct UpdateVerifierContextFree
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};
using UpdateVerifierKey = std::unique_ptr<EVP_PKEY, UpdateVerifierKeyFree>;
using UpdateVerifierContext = std::unique_ptr<EVP_MD_CTX, UpdateVerifierContextFree>;

// An Ed25519 public key from its raw form; any length but 32 fails.
UpdateVerifierKey ed25519PublicKey(const QByteArray &raw)
{
    return UpdateVerifierKey(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(raw.constData()),
        std::size_t(raw.size())));
}

bool ed25519Verifies(EVP_PKEY *key, const QByteArray &signature, const QByteArray &data)
{
    const UpdateVerifierContext context(EVP_MD_CTX_new());
    // Ed25519 hashes inside the signature scheme: no digest is named.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key) != 1)
        return false;
    // OpenSSL returns 1 for a match, 0 for a mismatch and possibly a negative value for other
    // errors; comparing with 1 keeps a negative result from counting as true.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            std::size_t(signature.size()),
                            reinterpret_cast<const unsigned char *>(data.constData()),
                            std::size_t(data.size())) == 1;
}

UpdateRejection rejected(UpdateRejection::Reason reason)
{
    return UpdateRejection{std::move(reason)};
}

// The value of a run of digits, compared without converting it (any length): leading zeros aside,
// a longer run is larger, runs of the same length compare digit by digit.
int compareDigitRuns(QStringView a, QStringView b)
{
    // The last digit is kept, so "000" becomes "0" and equals "0". For "007" against "12", "7"
    // remains and is smaller because it is shorter.
    while (a.size() > 1 && a.front() == u'0')
        a = a.mid(1);
    while (b.size() > 1 && b.front() == u'0')
        b = b.mid(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// Limited to ASCII on purpose of the comparison: QChar::isDigit also accepts digits of other
// scripts, whose code units would not order by value against these.
bool isAsciiDigit(QChar character)
{
    return character >= u'0' && character <= u'9';
}

qsizetype digitRunEnd(QStringView text, qsizetype from)
{
    while (from < text.size() && isAsciiDigit(text[from]))
        ++from;
    return from;
}

} // namespace

// Walks both texts in step, comparing digit runs by value and other characters one by one. For
// "1.10" against "1.9" the "1" and the dot match, then 10 beats 9 and the result is 1, where a
// plain text comparison would say the opposite.
int compareVersions(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
            const qsizetype endA = digitRunEnd(a, i);
            const qsizetype endB = digitRunEnd(b, j);
            if (const int order =
                    compareDigitRuns(QStringView(a).sliced(i, endA - i), QStringView(b).sliced(j, endB - j)))
                return order < 0 ? -1 : 1;
            // Each side moves to its own end, since equal values can differ in length, as "01" and
            // "1" do.
            i = endA;
            j = endB;
            continue;
        }
        // A digit facing a non-digit is also decided here, by UTF-16 code unit.
        if (a[i] != b[j])
            return a[i].unicode() < b[j].unicode() ? -1 : 1;
        ++i;
        ++j;
    }
    // One text is a prefix of the other in value, and the longer one ranks higher: "1.2.0" comes
    // after "1.2".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

std::optional<qint64> availableBytes(const QString &volume)
{
    struct statvfs facts
    {
    };
    if (::statvfs(QFile::encodeName(volume).constData(), &facts) != 0)
        return std::nullopt;
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize: 1000 blocks of
    // 4096 bytes give 4096000. Both factors are widened first, so a 32-bit block count does not
    // wrap in the product.
    return qint64(facts.f_bavail) * qint64(facts.f_frsize);
}

std::optional<QString> sha256(const QString &path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    const UpdateVerifierContext context(EVP_MD_CTX_new());
    // A failed setup or update clears this flag instead of returning, so the descriptor is closed
    // on every path.
    bool hashing = context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1;
    std::vector<unsigned char> chunk(digestChunkBytes);
    while (hashing) {
        const ssize_t got = ::read(descriptor, chunk.data(), chunk.size());
        // A read interrupted by a signal is repeated; it is not a read error.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        hashing = EVP_DigestUpdate(context.get(), chunk.data(), std::size_t(got)) == 1;
    }
    ::close(descriptor);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (!hashing || EVP_DigestFinal_ex(context.get(), digest, &digestLength) != 1)
        return std::nullopt;
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(digestLength)).toHex());
}

std::expected<UpdateManifest, UpdateRejection> verifyManifest(QByteArrayView manifestData,
                                                              qint64 currentBuild, UpdateChannel channel,
                                                              const QByteArray &signerPublicKeyRaw,
                                                              const QString &systemVersion)
{
    using R = UpdateRejection;
    std::expected<UpdateManifest, UpdateManifestError> parsed = UpdateManifest::parse(manifestData);
    if (!parsed)
        return std::unexpected(rejected(R::MalformedManifest{parsed.error()}));
    const UpdateManifest &manifest = *parsed;
    // Nothing an unsigned document says may decide what the user is told, so the signature comes
    // before the channel, the build and the system version.
    const QByteArray signature = QByteArray::fromBase64(manifest.signatureBase64.toLatin1());
    const UpdateVerifierKey key = ed25519PublicKey(signerPublicKeyRaw);
    // An Ed25519 signature is 64 bytes long. fromBase64 skips invalid characters by default, so
    // damaged text appears as a wrong length here or fails the verification below. A wrong length
    // is reported with the same reason as an unusable key.
    if (!key || signature.size() != 64)
        return std::unexpected(rejected(R::InvalidSignerKey{}));
    // The signature is checked against a payload rebuilt from the parsed fields, not against the
    // received bytes. A manifest field is therefore covered only if canonicalPayload includes it.
    const std::expected<QByteArray, QString> payload = manifest.canonicalPayload();
    if (!payload || !ed25519Verifies(key.get(), signature, *payload))
        return std::unexpected(rejected(R::SignatureMismatch{}));

    if (manifest.channel != channel)
        return std::unexpected(
            rejected(R::ChannelMismatch{storedForm(manifest.channel), storedForm(channel)}));
    // An equal build is refused too: with 120 running, 120 is rejected and 121 passes. A correctly
    // signed but older manifest thus cannot lead to a downgrade.
    if (manifest.build <= currentBuild)
        return std::unexpected(rejected(R::NotNewer{manifest.build, currentBuild}));
    if (compareVersions(systemVersion, manifest.minSystemVersion) < 0)
        return std::unexpected(rejected(R::SystemTooOld{manifest.minSystemVersion, systemVersion}));
    return manifest;
}

std::expected<UpdateManifest, UpdateRejection>
verify(QByteArrayView manifestData, const QString &packagePath, qint64 currentBuild, UpdateChannel channel,
       const QByteArray &signerPublicKeyRaw, const QString &systemVersion, const QString &stagingVolume,
       const AvailableBytesFunction &availableBytesOf)
{
    using R = UpdateRejection;
    const std::expected<UpdateManifest, UpdateRejection> checked =
        verifyManifest(manifestData, currentBuild, channel, signerPublicKeyRaw, systemVersion);
    if (!checked)
        return checked;
    const UpdateManifest &manifest = *checked;

    struct stat facts
    {
    };
    if (::stat(QFile::encodeName(packagePath).constData(), &facts) != 0) {
        // ENOTDIR means that a parent in the path is not a folder, so there is no package either.
        // Other errors, such as denied access, are reported as unreadable.
        if (errno == ENOENT || errno == ENOTDIR)
            return std::unexpected(rejected(R::PackageMissing{}));
        return std::unexpected(rejected(R::PackageUnreadable{}));
    }
    if (S_ISDIR(facts.st_mode))
        return std::unexpected(rejected(R::PackageMissing{}));
    // Comparing sizes first spares hashing a package that was cut short.
    if (qint64(facts.st_size) != manifest.packageBytes)
        return std::unexpected(
            rejected(R::PackageSizeMismatch{manifest.packageBytes, qint64(facts.st_size)}));
    const std::optional<QString> digest = sha256(packagePath);
    if (!digest)
        return std::unexpected(rejected(R::PackageUnreadable{}));
    // sha256 gives 64 lowercase hex characters, and the comparison is exact, including case.
    if (*digest != manifest.packageSHA256)
        return std::unexpected(rejected(R::PackageHashMismatch{}));

    // The package is a real file of this size, so the sum cannot overflow.
    const qint64 required = manifest.packageBytes + stagingReserveBytes;
    // Free space that cannot be determined counts as 0 and ends in a rejection; exactly the
    // required amount is enough.
    const qint64 available = availableBytesOf(stagingVolume).value_or(0);
    if (available < required)
        return std::unexpected(rejected(R::InsufficientDiskSpace{required, available}));
    return manifest;
}

} // namespace UpdateVerifier
