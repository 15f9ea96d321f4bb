/*
 * Checks the update verifier against real files and really signed manifests. The fixture writes a
 * small package with damaged neighbours and keeps a manifest that matches the good one; a test
 * changes a copy of that manifest, signs it and hands the document, a package path, a key, a
 * system version and a free-space figure to verify(). The verdict is either the accepted manifest
 * or one exact rejection. Plain tests at the end cover the helpers by themselves: the file digest,
 * the free space of a folder and the comparison of versions.
 */
#include "UpdateVerifier.h"

#include "FileTreeBuilder.h"
#include "UnprivilegedCall.h"
#include "UpdateManifestPrinters.h"
#include "UpdateManifestSigner.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace {

using VerifierRejection = UpdateRejection;

// One key pair for the whole program: making it starts the openssl tool twice.
const UpdateManifestSigner &verifierSigner()
{
    // Made on the first call and shared from then on, so that documents signed in one place match
    // the public key read in another.
    static const UpdateManifestSigner signer;
    return signer;
}

QByteArray verifierPackageBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    // Gives 7, 138, 18 and so on, a pattern that repeats after 251 bytes. As 251 divides neither
    // 1024 nor 1048576, blocks of such sizes start at different points of the pattern, and a block
    // read twice or out of order changes the digest.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + 7) % 251);
    return bytes;
}

// A folder with a package of 1024 bytes and its damaged neighbours, and signed manifests for it.
class UpdateVerifierFixture : public ::testing::Test
{
protected:
    static constexpr qint64 packageSize = 1024;
    // Accepted cases rely on the sample manifest having a higher build than this, and on its
    // channel being release.
    static constexpr qint64 currentBuild = 200;
    // The least free space that is accepted: the package itself plus the verifier's reserve. The
    // cases try this figure and one byte less.
    static constexpr qint64 required = packageSize + UpdateVerifier::stagingReserveBytes;

    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running, so no test goes on with a
        // key that does not exist.
        ASSERT_TRUE(verifierSigner().isValid()) << "the openssl tool could not make a key pair";
        const QByteArray package = verifierPackageBytes(packageSize);
        QByteArray changed = package;
        // Flips one bit and keeps the length: byte 500 goes from 0xF7 to 0xB7. The size check
        // therefore passes and the digest has to find the change.
        changed[500] = char(changed[500] ^ 0x40);
        FileTreeBuilder(m_folder.path())
            .file(QStringLiteral("update-package.zip"), package)
            .file(QStringLiteral("short.zip"), package.left(packageSize - 1))
            .file(QStringLiteral("changed.zip"), changed)
            .directory(QStringLiteral("folder.zip"));
        m_manifest = UpdateManifestSigner::sample();
        // Size and digest are taken from the bytes just written, before a document is signed; a
        // manifest that did not match would turn the accepted cases into refusals.
        m_manifest.packageBytes = packageSize;
        m_manifest.packageSHA256 =
            QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex());
    }

    QString package(const char *name = "update-package.zip") const
    {
        // Builds the path without looking at the disk, so that a name such as absent.zip can stand
        // for a missing package.
        return m_folder.filePath(QString::fromUtf8(name));
    }

    // The document of the fixture's manifest after `change`, signed after the change.
    QByteArray signedDocument(const std::function<void(UpdateManifest &)> &change = {}) const
    {
        // A copy, so that one case's change does not reach the next one's document.
        UpdateManifest manifest = m_manifest;
        // An empty std::function throws when called, hence the test for the default argument.
        if (change)
            change(manifest);
        return UpdateManifestSigner::document(verifierSigner().signedManifest(manifest));
    }

    QTemporaryDir m_folder;
    UpdateManifest m_manifest;
};

} // namespace

// Rows with two faults fix the order of the checks. A badly signed manifest with build 7 is
// refused for its signature, not its build, and one for another channel is refused for the channel
// although its package is absent.
TEST_F(UpdateVerifierFixture, RefusesWithTheFirstFailedCheckInOrder)
{
    const QByteArray key = verifierSigner().publicKeyRaw();
    // The alterations below replace bytes of this text, so it must hold the notes unescaped in
    // UTF-8. Were the phrase not found, the document would stay correctly signed and the case
    // would be accepted.
    const QByteArray valid = signedDocument();
    const auto withSystem = [](const char *minimum) {
        // Captures the bare pointer, which is sound for the string literals passed here as they
        // last for the whole program.
        return [minimum](UpdateManifest &m) { m.minSystemVersion = QString::fromUtf8(minimum); };
    };
    // The notes changed after signing.
    const QByteArray alteredNotes = QByteArray(valid).replace("修复与改进", "修复与改进！");
    // A forged requirement no signature covers, with a line feed that would forge log lines.
    UpdateManifest forged = verifierSigner().signedManifest(m_manifest);
    // Set after signing, so the signature still covers the old minimum. The expected refusal is
    // the signature's, which carries no text, and not SystemTooOld, which would repeat this one.
    forged.minSystemVersion = QStringLiteral("99.0\n2026-01-01T00:00:00Z channel=release");
    // The same signed manifest written with other whitespace and member order.
    const QByteArray reformatted =
        QByteArray::fromStdString(nlohmann::json::parse(valid.toStdString()).dump());

    // Free space: -1 stands for a volume whose figure cannot be read. Key: empty stands for the
    // signer's own.
    const struct
    {
        // The rows name their members, which C++ allows only in the order of declaration; moving a
        // member here means moving it in the rows.
        const char *name;
        QByteArray document;
        QString packagePath;
        std::optional<VerifierRejection> refusal; // nothing: accepted
        QString systemVersion = QStringLiteral("14.5");
        // The largest figure by default, so that disk space cannot refuse a case that is about
        // something else.
        qint64 freeBytes = std::numeric_limits<qint64>::max();
        QByteArray key = {};
    } cases[] = {
        {.name = "not JSON",
         .document = "{",
         .packagePath = package(),
         .refusal = VerifierRejection{VerifierRejection::MalformedManifest{
             {UpdateManifestError::Kind::notJSON, {}}}}},
        {.name = "other channel, no package looked at",
         .document = signedDocument([](UpdateManifest &m) { m.channel = UpdateChannel::rc; }),
         .packagePath = package("absent.zip"),
         .refusal = VerifierRejection{VerifierRejection::ChannelMismatch{QStringLiteral("rc"),
                                                                         QStringLiteral("release")}}},
        {.name = "same build",
         .document = signedDocument([](UpdateManifest &m) { m.build = currentBuild; }),
         .packagePath = package(),
         .refusal = VerifierRejection{VerifierRejection::NotNewer{currentBuild, currentBuild}}},
        {.name = "older build",
         .document = signedDocument([](UpdateManifest &m) { m.build = 7; }),
         .packagePath = package(),
         .refusal = VerifierRejection{VerifierRejection::NotNewer{7, currentBuild}}},
        {.name = "signer key of 31 bytes",
         .document = valid,
         .packagePath = package(),
         .refusal = VerifierRejection{VerifierRejection::InvalidSignerKey{}},
         .key = key.left(31)},
        {.name = "notes changed after signing",
         .document = alteredNotes,
         .packagePath = package(),
         .refusal = VerifierRejection{VerifierRejection::SignatureMismatch{}}},
        {.name = "badly signed lower build",
         .document = QByteArray(signedDocument([](UpdateManifest &m) { m.build = 7; }))
                         .replace("修复与改进", "修复与改进！"),
         .packagePath = package(),
         .refusal = VerifierRejection{VerifierRejection::SignatureMismatch{}}},
        {.name = "badly signed other channel",
         .document = QByteArray(signedDocument([](UpdateManifest &m) { m.channel = UpdateChannel::rc; }))
                         .replace("修复与改进", "修复与改进！"),
         .packagePath = package("absent.zip"),
         .refusal = VerifierRejection{VerifierRejection::SignatureMismatch{}}},
        {.name = "lower build under another signer's key",
         .document = signedDocument([](UpdateManifest &m) { m.build = 7; }),
         .packagePath = package(),
         .refusal = VerifierRejection{VerifierRejection::SignatureMismatch{}},
         .key = UpdateManifestSigner().publicKeyRaw()},
        {.name = "unsigned too-high minimum",
         .document = UpdateManifestSigner::document(forged),
         .packagePath = package(),
         .refusal = VerifierRejection{VerifierRejection::SignatureMismatch{}}},
        {.name = "another signer",
         .document = valid,
         .packagePath = package(),
         .refusal = VerifierRejection{VerifierRejection::SignatureMismatch{}},
         .key = UpdateManifestSigner().publicKeyRaw()},
        {.name = "14.9 below 14.10",
         .document = signedDocument(withSystem("14.10")),
         .packagePath = package(),
         .refusal = VerifierRejection{VerifierRejection::SystemTooOld{QStringLiteral("14.10"),
                                                                      QStringLiteral("14.9")}},
         .systemVersion = QStringLiteral("14.9")},
        {.name = "14.0 below 14.0.1",
         .document = signedDocument(withSystem("14.0.1")),
         .packagePath = package(),
         .refusal = VerifierRejection{VerifierRejection::SystemTooOld{QStringLiteral("14.0.1"),
                                                                      QStringLiteral("14.0")}},
         .systemVersion = QStringLiteral("14.0")},
        {.name = "15.0 above 14.10",
         .document = signedDocument(withSystem("14.10")),
         .packagePath = package(),
         .refusal = std::nullopt,
         .systemVersion = QStringLiteral("15.0")},
        {.name = "14.0 meets 14",
         .document = signedDocument(withSystem("14")),
         .packagePath = package(),
         .refusal = std::nullopt,
         .systemVersion = QStringLiteral("14.0")},
        {.name = "no package",
         .document = valid,
         .packagePath = package("absent.zip"),
         .refusal = VerifierRejection{VerifierRejection::PackageMissing{}}},
        {.name = "a folder at the package path",
         .document = valid,
         .packagePath = package("folder.zip"),
         .refusal = VerifierRejection{VerifierRejection::PackageMissing{}}},
        {.name = "one byte short",
         .document = valid,
         .packagePath = package("short.zip"),
         .refusal = VerifierRejection{VerifierRejection::PackageSizeMismatch{packageSize, packageSize - 1}}},
        {.name = "one byte changed",
         .document = valid,
         .packagePath = package("changed.zip"),
         .refusal = VerifierRejection{VerifierRejection::PackageHashMismatch{}}},
        {.name = "free space one byte short",
         .document = valid,
         .packagePath = package(),
         .refusal = VerifierRejection{VerifierRejection::InsufficientDiskSpace{required, required - 1}},
         .freeBytes = required - 1},
        {.name = "free space unreadable",
         .document = valid,
         .packagePath = package(),
         .refusal = VerifierRejection{VerifierRejection::InsufficientDiskSpace{required, 0}},
         .freeBytes = -1},
        {.name = "free space exactly enough",
         .document = valid,
         .packagePath = package(),
         .refusal = std::nullopt,
         .freeBytes = required},
        {.name = "reformatted", .document = reformatted, .packagePath = package(), .refusal = std::nullopt},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const qint64 freeBytes = testCase.freeBytes;
        const auto verdict =
            UpdateVerifier::verify(testCase.document, testCase.packagePath, currentBuild,
                                   UpdateChannel::release, testCase.key.isEmpty() ? key : testCase.key,
                                   testCase.systemVersion, m_folder.path(), [freeBytes](const QString &) {
                                       // A negative figure becomes "unknown", which the verifier
                                       // refuses as 0 bytes available, not as plenty.
                                       return freeBytes < 0 ? std::nullopt : std::optional<qint64>(freeBytes);
                                   });
        if (testCase.refusal) {
            // Fatal, because error() must not be read from a result that holds a value.
            ASSERT_FALSE(verdict.has_value());
            // Compares the details along with the kind, for example NotNewer with 7 offered and
            // 200 installed.
            EXPECT_EQ(verdict.error(), *testCase.refusal);
        } else {
            ASSERT_TRUE(verdict.has_value()) << verdict.error();
            EXPECT_EQ(verdict->packageSHA256, m_manifest.packageSHA256);
        }
    }
}

TEST_F(UpdateVerifierFixture, PackageThatCannotBeReadIsUnreadable)
{
    // Others get the execute bit alone: it lets the unprivileged call reach the package by name. A
    // temporary folder is otherwise closed to them, and the package could not even be found.
    ASSERT_TRUE(QFile::setPermissions(m_folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ExeOwner | QFileDevice::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(package(), QFileDevice::Permissions()));
    const QByteArray document = signedDocument();
    // Empty until the call has stored a verdict, so a call that did not run is told apart from one
    // that accepted or refused.
    std::optional<std::expected<UpdateManifest, UpdateRejection>> verdict;
    UnprivilegedCall::run([&] {
        verdict =
            UpdateVerifier::verify(document, package(), currentBuild, UpdateChannel::release,
                                   verifierSigner().publicKeyRaw(), QStringLiteral("14.5"), m_folder.path());
    });
    ASSERT_TRUE(verdict && !verdict->has_value());
    EXPECT_EQ(verdict->error(), VerifierRejection{VerifierRejection::PackageUnreadable{}});
}

TEST(UpdateVerifierTest, DigestEqualsSha256sumAroundTheChunkSize)
{
    QTemporaryDir folder;
    // An empty file, one of exactly 1 MiB and one a byte longer, so that the last read is in turn
    // absent, full and a single byte.
    for (const qsizetype size : {qsizetype(0), qsizetype(1048576), qsizetype(1048577)}) {
        const QString path = folder.filePath(QStringLiteral("file-%1").arg(size));
        FileTreeBuilder(folder.path()).file(QFileInfo(path).fileName(), verifierPackageBytes(size));
        QProcess tool;
        tool.start(QStringLiteral("sha256sum"), {path});
        // Also false when the tool cannot be started, so a machine without it fails here and not
        // in the comparison.
        ASSERT_TRUE(tool.waitForFinished(30000));
        // The tool prints the 64 hexadecimal digits first and the file name after them.
        EXPECT_EQ(UpdateVerifier::sha256(path), QString::fromLatin1(tool.readAllStandardOutput().left(64)))
            << size << " bytes";
    }
    // A missing file has no digest at all, whereas the empty file above has one.
    EXPECT_EQ(UpdateVerifier::sha256(folder.filePath(QStringLiteral("absent"))), std::nullopt);
}

TEST(UpdateVerifierTest, FreeSpaceOfAFolderAndOfNothing)
{
    QTemporaryDir folder;
    const std::optional<qint64> available = UpdateVerifier::availableBytes(folder.path());
    ASSERT_TRUE(available.has_value());
    EXPECT_GT(*available, 0);
    // Two levels are missing. The answer is nothing, neither 0 nor the figure of the nearest
    // folder that exists.
    EXPECT_EQ(UpdateVerifier::availableBytes(folder.filePath(QStringLiteral("absent/deeper"))), std::nullopt);
}

TEST(UpdateVerifierTest, VersionsCompareByTheValueOfTheirNumbers)
{
    const struct
    {
        const char *a;
        const char *b;
        // The exact result for a against b: -1 lower, 0 equal, 1 higher. An added part counts even
        // when it is zero, so 14.0 is above 14, while 05 and 5 have the same value. The last row's
        // first parts exceed 64 bits and still decide before .1 and .9 are compared.
        int order;
    } cases[] = {
        {"14.9", "14.10", -1},
        {"15.0", "14.10", 1},
        {"14.0", "14", 1},
        {"14.0", "14.0.1", -1},
        {"14.5", "14.5", 0},
        {"14.05", "14.5", 0},
        {"", "1", -1},
        {"14a", "14b", -1},
        {"99999999999999999999999.1", "99999999999999999999998.9", 1},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(
            UpdateVerifier::compareVersions(QString::fromUtf8(testCase.a), QString::fromUtf8(testCase.b)),
            testCase.order)
            << testCase.a << " against " << testCase.b;
}
