/*
 * Checks what UpdatePackageGuard::inspectZIP accepts and how it reports each refusal, using
 * archives built in memory. A test starts from a small valid bundle or an empty writer, adds
 * entries or overwrites bytes, and hands the result to a helper that saves it to a temporary file
 * and inspects it there. Refusals are compared as error values with kind, number and text, so a
 * case fails when the right kind arrives with the wrong detail. The numeric limits are tried both
 * at the boundary and one step past it.
 */
#include "UpdatePackageGuard.h"
#include "UpdatePackageGuardPrinters.h"
#include "ZipArchiveWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using ZipGuardTestErrorKind = UpdatePackageGuardError::Kind;
using ZipGuardEntry = ZipArchiveWriter::Entry;

// Expected errors differ only in kind, number and text; the fourth field is left value-initialised
// for each of them.
UpdatePackageGuardError zipGuardError(ZipGuardTestErrorKind kind, QString text = {}, qint64 number = 0)
{
    return {kind, number, std::move(text), {}};
}

// The valid baseline: two directories and two files under one top-level folder, so four central
// records. The first test's list and the "entry 4 header" case depend on that count, so a new
// entry here shifts both.
ZipArchiveWriter zipGuardBundle()
{
    ZipArchiveWriter zip;
    zip.directory("Mirelune.app/")
        .directory("Mirelune.app/Contents/")
        .file("Mirelune.app/Contents/Info.plist", "<plist/>")
        .file("Mirelune.app/Contents/MacOS/Mirelune", QByteArray(100, 'x'));
    return zip;
}

UpdatePackageGuard::Result<UpdatePackageGuard::ZIPSummary> zipGuardInspectBytes(const QByteArray &bytes)
{
    // The folder and the file in it are deleted when this function returns, so the returned
    // summary has to stand on its own.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("update-package.zip"));
    QFile file(path);
    // EXPECT is used because ASSERT returns without a value and so compiles only in a void
    // function.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes QFile's buffer; without it the inspection could see a shorter file than the
    // array.
    file.close();
    return UpdatePackageGuard::inspectZIP(path);
}

// Overwrites width bytes in little-endian order, as ZIP stores its integers: 500 (0x01F4) with
// width 2 becomes F4 01. The array is taken by value, so the caller's archive stays intact for the
// next case. The caller must keep at + width within the array.
QByteArray zipGuardPatched(QByteArray bytes, qsizetype at, quint32 value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

} // namespace

TEST(UpdatePackageGuardZip, ReadsEveryCentralRecordOfAWellFormedPackage)
{
    ZipArchiveWriter zip = zipGuardBundle();
    // These two entries record sizes that their empty data does not have, 1234 and 999. The 1234
    // must come back in the summary, which shows that sizes are taken from the record and not from
    // the data. The Unix mode sits in the upper 16 bits of the attributes, and 0x10 is the DOS
    // directory bit.
    zip.add({"Mirelune.app/Contents/Resources/big.dat", {}, 8, 0, quint32(0100644) << 16, 1234})
        .add({"Mirelune.app/Contents/Resources/", {}, 0, 0, quint32(040755) << 16 | 0x10, 999});
    const auto summary = zipGuardInspectBytes(zip.bytes());
    // Stops here on a refusal, because the comparison below dereferences the result.
    ASSERT_TRUE(summary.has_value()) << ::testing::PrintToString(summary);
    const QList<UpdatePackageGuard::ZIPEntry> expected{
        {QStringLiteral("Mirelune.app/"), true, false, 0, 0, false},
        {QStringLiteral("Mirelune.app/Contents/"), true, false, 0, 0, false},
        {QStringLiteral("Mirelune.app/Contents/Info.plist"), false, false, 8, 0, false},
        {QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune"), false, false, 100, 0, false},
        {QStringLiteral("Mirelune.app/Contents/Resources/big.dat"), false, false, 1234, 8, false},
        // A directory's recorded size adds nothing.
        {QStringLiteral("Mirelune.app/Contents/Resources/"), true, false, 0, 0, false},
    };
    // List equality fixes the order too: entries come back in the order they were added.
    EXPECT_EQ(summary->entries, expected);
}

TEST(UpdatePackageGuardZip, RefusesEachEntryFaultInTheDocumentedOrder)
{
    // Appends one entry to the valid baseline, so a refusal can only come from that entry or from
    // its clash with the four before it.
    const auto with = [](ZipGuardEntry entry) { return zipGuardBundle().add(std::move(entry)).bytes(); };
    // Octal 0100644 is a regular file with mode 644. The FIFO and character device cases keep the
    // 644 and change only the type bits, to 010000 and 020000.
    const quint32 fileMode = quint32(0100644) << 16;
    // An encrypted entry named "/etc/passwd" breaks two rules and must be reported as encrypted,
    // which pins the order of the checks. The name with a NUL is built with an explicit length of
    // 16, since a plain literal would end at the NUL. The top-level list is sorted: the empty name
    // is added last but printed first, giving ", Mirelune.app". A __MACOSX folder is tolerated
    // beside the bundle but not alone.
    const struct
    {
        const char *name;
        // The two archives for the total size hold no data and only record sizes: 119,430,400 +
        // 300,000,000 = 419,430,400 is accepted, and one byte more is refused with the sum as the
        // number.
        QByteArray archive;
        // Empty means that the archive must be accepted.
        std::optional<UpdatePackageGuardError> refusal;
    } cases[] = {
        {"stored and deflated", with({"Mirelune.app/a", "x", 8}), std::nullopt},
        {"with __MACOSX", zipGuardBundle().file("__MACOSX/Mirelune.app/._Info.plist").bytes(), std::nullopt},
        {"encrypted", with({"Mirelune.app/secret", "x", 0, 1}), zipGuardError(ZipGuardTestErrorKind::zipEncryptedEntry, QStringLiteral("Mirelune.app/secret"))},
        {"encrypted before escaping", with({"/etc/passwd", "x", 0, 1}), zipGuardError(ZipGuardTestErrorKind::zipEncryptedEntry, QStringLiteral("/etc/passwd"))},
        {"method 12", with({"Mirelune.app/b", "x", 12}), zipGuardError(ZipGuardTestErrorKind::zipUnsupportedMethod, QStringLiteral("Mirelune.app/b"), 12)},
        {"method 14", with({"Mirelune.app/l", "x", 14}), zipGuardError(ZipGuardTestErrorKind::zipUnsupportedMethod, QStringLiteral("Mirelune.app/l"), 14)},
        {"symbolic link", zipGuardBundle().symlink("Mirelune.app/link", "/etc").bytes(),
         zipGuardError(ZipGuardTestErrorKind::zipSymlinkEntry, QStringLiteral("Mirelune.app/link"))},
        {"absolute", with({"/Mirelune.app/x", "x"}), zipGuardError(ZipGuardTestErrorKind::zipPathEscape, QStringLiteral("/Mirelune.app/x"))},
        {"parent step", with({"Mirelune.app/../x", "x"}), zipGuardError(ZipGuardTestErrorKind::zipPathEscape, QStringLiteral("Mirelune.app/../x"))},
        {"parent step with backslash", with({"Mirelune.app/..\\x", "x"}),
         zipGuardError(ZipGuardTestErrorKind::zipPathEscape, QStringLiteral("Mirelune.app/..\\x"))},
        {"NUL in the name", with({QByteArray("Mirelune.app/a\0b", 16), "x"}),
         zipGuardError(ZipGuardTestErrorKind::zipPathEscape, QString::fromUtf8(QByteArray("Mirelune.app/a\0b", 16)))},
        {"a FIFO", with({"Mirelune.app/pipe", {}, 0, 0, quint32(010644) << 16}),
         zipGuardError(ZipGuardTestErrorKind::zipLayoutUnexpected, QStringLiteral("special entry: Mirelune.app/pipe"))},
        {"a character device", with({"Mirelune.app/tty", {}, 0, 0, quint32(020644) << 16}),
         zipGuardError(ZipGuardTestErrorKind::zipLayoutUnexpected, QStringLiteral("special entry: Mirelune.app/tty"))},
        {"a file without a Unix mode", with({"Mirelune.app/dos", "x", 0, 0, 0}), std::nullopt},
        {"the same name twice", with({"Mirelune.app/Contents/Info.plist", "second"}),
         zipGuardError(ZipGuardTestErrorKind::zipLayoutUnexpected, QStringLiteral("duplicate name: Mirelune.app/Contents/Info.plist"))},
        {"names differing only in case", with({"Mirelune.app/contents/info.plist", "x"}), std::nullopt},
        {"extra top-level file", with({"README", "x"}), zipGuardError(ZipGuardTestErrorKind::zipLayoutUnexpected, QStringLiteral("top-level: Mirelune.app, README"))},
        {"second bundle", with({"Other.app/x", "x"}), zipGuardError(ZipGuardTestErrorKind::zipLayoutUnexpected, QStringLiteral("top-level: Mirelune.app, Other.app"))},
        {"only __MACOSX", ZipArchiveWriter().file("__MACOSX/x").bytes(), zipGuardError(ZipGuardTestErrorKind::zipLayoutUnexpected, QStringLiteral("top-level: __MACOSX"))},
        {"an empty name", with({"", {}}), zipGuardError(ZipGuardTestErrorKind::zipLayoutUnexpected, QStringLiteral("top-level: , Mirelune.app"))},
        {"total at the limit", ZipArchiveWriter().add({"Mirelune.app/a", {}, 0, 0, fileMode, 419'430'400 - 300'000'000})
                                   .add({"Mirelune.app/b", {}, 0, 0, fileMode, 300'000'000}).bytes(),
         std::nullopt},
        {"total one over", ZipArchiveWriter().add({"Mirelune.app/a", {}, 0, 0, fileMode, 419'430'401 - 300'000'000})
                               .add({"Mirelune.app/b", {}, 0, 0, fileMode, 300'000'000}).bytes(),
         zipGuardError(ZipGuardTestErrorKind::zipTotalTooLarge, {}, 419'430'401)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = zipGuardInspectBytes(c.archive);
        if (c.refusal) {
            // Leaves the whole test on failure, skipping later cases, because error() must not be
            // read from a result that holds a value.
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error(), *c.refusal);
        } else {
            EXPECT_TRUE(result.has_value()) << ::testing::PrintToString(result);
        }
    }
}

TEST(UpdatePackageGuardZip, RefusesMalformedFilesAndDirectories)
{
    // The writer reports where it put the central directory and the end record, so the patches
    // below can address fields relative to them.
    ZipArchiveWriter::Layout layout;
    const QByteArray good = zipGuardBundle().bytes(&layout);
    const qsizetype end = layout.endRecordOffset;
    const qsizetype directory = layout.centralDirectoryOffset;
    ZipArchiveWriter::Layout oneLayout;
    const QByteArray one = ZipArchiveWriter().file("Mirelune.app/x", "x").bytes(&oneLayout);
    // Four signature bytes followed by an end record that counts one entry. The signature check
    // passes, but the 46 bytes of a fixed central header cannot fit in what is left.
    const QByteArray lonelySignature = QByteArrayLiteral("PK\x01\x02") + ZipArchiveWriter().recordedCount(1).recordedDirectory(0, 4).bytes();
    // Offsets 10, 12 and 16 from the end record are the entry count, directory size and directory
    // offset; 28 within a central header is the name length. A size of 0xFFFFFFF0 added to the
    // offset in 32 bits would wrap to a small number, so that case needs wider arithmetic. Offset
    // 0 leads to a local header, whose signature differs. Counting 5 records where 4 exist fails
    // at index 4, as entries are numbered from zero.
    const struct
    {
        const char *name;
        QByteArray file;
        UpdatePackageGuardError refusal;
    } cases[] = {
        {"0 bytes", QByteArray(), zipGuardError(ZipGuardTestErrorKind::zipUnreadable)},
        {"21 bytes", good.right(21), zipGuardError(ZipGuardTestErrorKind::zipNoEndRecord)},
        {"no end record", good.left(end), zipGuardError(ZipGuardTestErrorKind::zipNoEndRecord)},
        {"count zero", zipGuardPatched(good, end + 10, 0, 2), zipGuardError(ZipGuardTestErrorKind::zipLayoutUnexpected, QStringLiteral("empty archive"))},
        {"ZIP64 marker", zipGuardPatched(good, end + 10, 0xFFFF, 2), zipGuardError(ZipGuardTestErrorKind::zipTooManyEntries, {}, 65'535)},
        {"range out of file", zipGuardPatched(good, end + 16, quint32(good.size()), 4),
         zipGuardError(ZipGuardTestErrorKind::zipCorruptCentralDirectory, QStringLiteral("cd range out of file"))},
        {"size out of file", zipGuardPatched(good, end + 12, 0xFFFFFFF0u, 4),
         zipGuardError(ZipGuardTestErrorKind::zipCorruptCentralDirectory, QStringLiteral("cd range out of file"))},
        {"bad signature", zipGuardPatched(good, end + 16, 0, 4), zipGuardError(ZipGuardTestErrorKind::zipCorruptCentralDirectory, QStringLiteral("bad cd signature"))},
        {"directory in the last bytes", zipGuardPatched(zipGuardPatched(good, end + 16, quint32(good.size() - 2), 4), end + 12, 0, 4),
         zipGuardError(ZipGuardTestErrorKind::zipCorruptCentralDirectory, QStringLiteral("bad cd signature"))},
        {"first header does not fit", lonelySignature, zipGuardError(ZipGuardTestErrorKind::zipCorruptCentralDirectory, QStringLiteral("entry 0 header"))},
        {"more records counted than written", zipGuardPatched(good, end + 10, 5, 2),
         zipGuardError(ZipGuardTestErrorKind::zipCorruptCentralDirectory, QStringLiteral("entry 4 header"))},
        {"name past the end", zipGuardPatched(one, oneLayout.centralDirectoryOffset + 28, 500, 2),
         zipGuardError(ZipGuardTestErrorKind::zipCorruptCentralDirectory, QStringLiteral("entry 0 name"))},
        {"name not UTF-8", ZipArchiveWriter().file("Mirelune.app/\xff\xfe").bytes(),
         zipGuardError(ZipGuardTestErrorKind::zipCorruptCentralDirectory, QStringLiteral("entry 0 name encoding"))},
    };
    // Confirms that the reported offset really points at a central header before the patched cases
    // are judged.
    ASSERT_EQ(good.mid(directory, 4), QByteArrayLiteral("PK\x01\x02"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zipGuardInspectBytes(c.file), UpdatePackageGuard::Result<UpdatePackageGuard::ZIPSummary>(std::unexpected(c.refusal)));
    }
    // A missing file and, below, a path that is a directory give the same refusal as an empty
    // file.
    EXPECT_EQ(UpdatePackageGuard::inspectZIP(QStringLiteral("/nonexistent/update-package.zip")),
              UpdatePackageGuard::Result<UpdatePackageGuard::ZIPSummary>(std::unexpected(zipGuardError(ZipGuardTestErrorKind::zipUnreadable))));
    QTemporaryDir folder;
    EXPECT_EQ(UpdatePackageGuard::inspectZIP(folder.path()),
              UpdatePackageGuard::Result<UpdatePackageGuard::ZIPSummary>(std::unexpected(zipGuardError(ZipGuardTestErrorKind::zipUnreadable))));
}

TEST(UpdatePackageGuardZip, FindsTheEndRecordOnlyWithinTheSearchedWindow)
{
    // The end record takes 22 bytes before its comment, so 65,978 comment bytes place its start
    // 66,000 bytes from the end of the file. That is the furthest start still found; one more byte
    // puts it out of reach.
    const struct
    {
        qsizetype commentBytes;
        bool found;
    } cases[] = {{0, true}, {65'978, true}, {65'979, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.commentBytes);
        const auto result = zipGuardInspectBytes(zipGuardBundle().comment(QByteArray(c.commentBytes, 'c')).bytes());
        if (c.found) {
            EXPECT_TRUE(result.has_value()) << ::testing::PrintToString(result);
        } else {
            EXPECT_EQ(result, UpdatePackageGuard::Result<UpdatePackageGuard::ZIPSummary>(
                                  std::unexpected(zipGuardError(ZipGuardTestErrorKind::zipNoEndRecord))));
        }
    }
}

TEST(UpdatePackageGuardZip, AllowsTwentyThousandEntriesAndNoMore)
{
    for (const int count : {20'000, 20'001}) {
        SCOPED_TRACE(count);
        ZipArchiveWriter zip;
        // The running number keeps the names distinct; a repeated name would be refused as a
        // duplicate instead of testing the count.
        for (int i = 0; i < count; ++i)
            zip.file("Mirelune.app/f" + QByteArray::number(i));
        const auto result = zipGuardInspectBytes(zip.bytes());
        if (count == 20'000) {
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(result->entries.size(), 20'000);
        } else {
            // The refusal carries the count found, 20,001, and not the limit.
            EXPECT_EQ(result, UpdatePackageGuard::Result<UpdatePackageGuard::ZIPSummary>(
                                  std::unexpected(zipGuardError(ZipGuardTestErrorKind::zipTooManyEntries, {}, 20'001))));
        }
    }
}
