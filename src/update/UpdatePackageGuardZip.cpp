/*
 * Judges a ZIP archive by its central directory alone, read from a private read-only mapping. The
 * end record is searched for from the tail and gives the entry count and the directory's place;
 * each record is then range-checked and collected. Only when all records have been read are the
 * entries judged, first one by one, then by their top-level names, then by their total size. A
 * malformed directory is therefore reported ahead of a forbidden entry, wherever the two stand.
 */
#include "UpdatePackageGuard.h"

#include "UniqueFileDescriptor.h"

#include <QByteArray>
#include <QUtf8StringView>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using GuardZipErrorKind = UpdatePackageGuardError::Kind;

// The package mapped read-only for the length of one inspection.
class GuardMappedPackage
{
public:
    // Every failure leaves the pointer null and the length 0; inspectZIP() tests bytes() once and
    // reports them all as zipUnreadable.
    explicit GuardMappedPackage(const QString &path)
    {
        // O_NONBLOCK keeps a FIFO from stalling the open and O_NOCTTY keeps a terminal from
        // becoming the controlling one; the type test below refuses both.
        const UniqueFileDescriptor file(
            ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        struct stat status {};
        // An empty file is refused here because mmap does not accept a length of zero.
        if (!file.isValid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0)
            return;
        // The mapping stays valid after the descriptor is closed at the end of this constructor.
        void *mapped = ::mmap(nullptr, std::size_t(status.st_size), PROT_READ, MAP_PRIVATE, file.get(), 0);
        if (mapped == MAP_FAILED)
            return;
        m_bytes = static_cast<const uchar *>(mapped);
        m_length = quint64(status.st_size);
    }
    ~GuardMappedPackage()
    {
        if (m_bytes)
            ::munmap(const_cast<uchar *>(m_bytes), m_length);
    }
    // A copy would unmap the same range a second time.
    GuardMappedPackage(const GuardMappedPackage &) = delete;
    GuardMappedPackage &operator=(const GuardMappedPackage &) = delete;

    const uchar *bytes() const { return m_bytes; }
    quint64 length() const { return m_length; }

    // Little-endian readers; the caller has checked that the field lies inside the file.
    quint32 u16le(quint64 offset) const { return quint32(m_bytes[offset]) | quint32(m_bytes[offset + 1]) << 8; }
    // The bytes 78 56 34 12 give 0x5678 and 0x1234, joined to 0x12345678.
    quint32 u32le(quint64 offset) const { return u16le(offset) | u16le(offset + 2) << 16; }
    // Reads four bytes at `offset`, so the caller's range check has to cover all four.
    bool hasSignature(quint64 offset, uchar third, uchar fourth) const
    {
        return m_bytes[offset] == 'P' && m_bytes[offset + 1] == 'K' && m_bytes[offset + 2] == third
               && m_bytes[offset + 3] == fourth;
    }

private:
    const uchar *m_bytes = nullptr;
    quint64 m_length = 0;
};

constexpr quint64 guardEndRecordBytes = 22;
// The end record may be followed by a comment of up to 65,535 bytes; with its own 22 bytes that
// makes 65,557, which this distance covers.
constexpr quint64 guardEndRecordSearch = 66'000;
// The fixed part of a directory record; the name, extra field and comment follow it in that order.
constexpr quint64 guardHeaderBytes = 46;

UpdatePackageGuardError guardCorrupt(const QString &detail)
{
    return UpdatePackageGuardError::withText(GuardZipErrorKind::zipCorruptCentralDirectory, detail);
}

UpdatePackageGuardError guardCorruptEntry(qint64 index, QStringView what)
{
    return guardCorrupt(QStringLiteral("entry ") + QString::number(index) + what);
}

// The first non-empty component of an entry's name, as UTF-8.
QByteArray guardTopLevelName(QByteArrayView name)
{
    // Leading and doubled slashes give empty components, which are skipped. The result is a copy
    // because the caller passes a temporary. A name of slashes alone, or an empty one, gives an
    // empty array, which matches no accepted top level.
    for (const QByteArrayView component : QByteArray::fromRawData(name.data(), name.size()).split('/'))
        if (!component.isEmpty())
            return component.toByteArray();
    return {};
}

// The Unix file type in the top four bits of the external attributes: 0 where no Unix mode was
// stored, 0x4 a folder, 0x8 a regular file, 0xA a link; anything else (a FIFO, a device, a socket)
// never belongs in a bundle.
bool guardIsSpecialType(quint32 attributes)
{
    // 0x81A40000 gives 0x8, a regular file, and 0x11A40000 gives 0x1, a FIFO. Links are let
    // through here because guardEntryRefusal() has already refused them with their own kind.
    const quint32 type = attributes >> 28;
    return type != 0 && type != 0x4 && type != 0x8 && type != 0xA;
}

// The order of the tests decides which refusal an entry with several faults gets. `seen` has to be
// the same set for the whole archive, and a name enters it only after the other tests have passed.
std::optional<UpdatePackageGuardError> guardEntryRefusal(const UpdatePackageGuard::ZIPEntry &entry,
                                                         quint32 attributes, std::set<QString> &seen)
{
    if (entry.encrypted)
        return UpdatePackageGuardError::withText(GuardZipErrorKind::zipEncryptedEntry, entry.name);
    if (entry.method != 0 && entry.method != 8)
        return UpdatePackageGuardError{GuardZipErrorKind::zipUnsupportedMethod, entry.method, entry.name, {}};
    if (entry.isSymlink)
        return UpdatePackageGuardError::withText(GuardZipErrorKind::zipSymlinkEntry, entry.name);
    // The parent steps are matched as plain text anywhere in the name, so "Mirelune.app/../x" is
    // refused and so is "a../x". A zero character is refused because C functions would take the
    // name to end there.
    if (entry.name.startsWith(u'/') || entry.name.contains(QStringLiteral("../")) || entry.name.contains(QStringLiteral("..\\"))
        || entry.name.contains(QChar(0)))
        return UpdatePackageGuardError::withText(GuardZipErrorKind::zipPathEscape, entry.name);
    if (guardIsSpecialType(attributes))
        return UpdatePackageGuardError::withText(GuardZipErrorKind::zipLayoutUnexpected,
                                                 QStringLiteral("special entry: ") + entry.name);
    // A second entry of the same name would silently replace the first one on extraction.
    if (!seen.insert(entry.name).second)
        return UpdatePackageGuardError::withText(GuardZipErrorKind::zipLayoutUnexpected,
                                                 QStringLiteral("duplicate name: ") + entry.name);
    return std::nullopt;
}

} // namespace

namespace UpdatePackageGuard {

Result<ZIPSummary> inspectZIP(const QString &packagePath)
{
    const GuardMappedPackage package(packagePath);
    if (!package.bytes())
        return std::unexpected(UpdatePackageGuardError::plain(GuardZipErrorKind::zipUnreadable));
    const quint64 length = package.length();

    std::optional<quint64> end;
    if (length >= guardEndRecordBytes) {
        const quint64 lowest = length > guardEndRecordSearch ? length - guardEndRecordSearch : 0;
        // The step down happens inside the condition, so the first offset tried is length - 22 and
        // `lowest` itself is tried too. With a file of 22 bytes, `at` starts at 1, offset 0 is
        // tested, and the loop ends without using a wrapped value.
        for (quint64 at = length - guardEndRecordBytes + 1; at-- > lowest;) {
            if (package.hasSignature(at, 5, 6)) {
                end = at;
                break;
            }
        }
    }
    if (!end)
        return std::unexpected(UpdatePackageGuardError::plain(GuardZipErrorKind::zipNoEndRecord));

    // The search began 22 bytes before the end of the file, so all fixed fields of the end record
    // lie inside it and need no further range check.
    const qint64 count = package.u16le(*end + 10);
    if (count == 0)
        return std::unexpected(UpdatePackageGuardError::withText(GuardZipErrorKind::zipLayoutUnexpected, QStringLiteral("empty archive")));
    if (count > entryLimit)
        return std::unexpected(UpdatePackageGuardError::withNumber(GuardZipErrorKind::zipTooManyEntries, count));

    const quint64 directorySize = package.u32le(*end + 12);
    const quint64 directoryOffset = package.u32le(*end + 16);
    // Both values come from 32-bit fields, so their 64-bit sum cannot wrap.
    if (directoryOffset + directorySize > length)
        return std::unexpected(guardCorrupt(QStringLiteral("cd range out of file")));
    // The range test above does not ensure four readable bytes: a size of 0 with an offset equal
    // to the file length passes it.
    if (directoryOffset + 4 > length || !package.hasSignature(directoryOffset, 1, 2))
        return std::unexpected(guardCorrupt(QStringLiteral("bad cd signature")));

    ZIPSummary summary;
    summary.entries.reserve(count);
    // Kept beside the summary under the same index, because ZIPEntry does not carry the raw
    // attributes that the special type test needs.
    std::vector<quint32> attributesOf;
    attributesOf.reserve(std::size_t(count));
    quint64 at = directoryOffset;
    for (qint64 index = 0; index < count; ++index) {
        // Covers the fixed fields read below. It also catches an `at` that the previous record's
        // extra and comment lengths have moved past the end of the file.
        if (at + guardHeaderBytes > length || !package.hasSignature(at, 1, 2))
            return std::unexpected(guardCorruptEntry(index, u" header"));
        const quint64 nameLength = package.u16le(at + 28);
        const quint64 extraLength = package.u16le(at + 30);
        const quint64 commentLength = package.u16le(at + 32);
        if (at + guardHeaderBytes + nameLength > length)
            return std::unexpected(guardCorruptEntry(index, u" name"));
        const QByteArrayView name(reinterpret_cast<const char *>(package.bytes() + at + guardHeaderBytes), qsizetype(nameLength));
        // Tested before the conversion, which would put replacement characters in place of bad
        // bytes and could make two different names look alike.
        if (!QUtf8StringView(name.data(), name.size()).isValidUtf8())
            return std::unexpected(guardCorruptEntry(index, u" name encoding"));
        const quint32 attributes = package.u32le(at + 38);
        ZIPEntry entry;
        entry.name = QString::fromUtf8(name);
        // Either sign is enough: the trailing slash or the folder bit in the low attributes. Such
        // an entry adds nothing to the total, whatever size its record states.
        entry.isDirectory = name.endsWith('/') || (attributes & 0x10) != 0;
        entry.isSymlink = (attributes >> 28) == 0xA;
        entry.uncompressedBytes = entry.isDirectory ? 0 : qint64(package.u32le(at + 24));
        entry.method = package.u16le(at + 10);
        entry.encrypted = (package.u16le(at + 8) & 1) != 0;
        summary.entries.append(std::move(entry));
        attributesOf.push_back(attributes);
        // For "Mirelune.app/" with a 24-byte extra field and no comment this is 46 + 13 + 24 = 83
        // bytes to the next record.
        at += guardHeaderBytes + nameLength + extraLength + commentLength;
    }

    std::set<QString> seen;
    for (qsizetype index = 0; index < summary.entries.size(); ++index)
        if (auto refusal = guardEntryRefusal(summary.entries.at(index), attributesOf[std::size_t(index)], seen))
            return std::unexpected(*refusal);

    // The set folds "Mirelune.app/" and "Mirelune.app/Contents/x" into one name and keeps the
    // names sorted for the message below.
    std::set<QByteArray> topLevel;
    for (const ZIPEntry &entry : std::as_const(summary.entries))
        topLevel.insert(guardTopLevelName(entry.name.toUtf8()));
    const std::set<QByteArray> bundleOnly{QByteArrayLiteral("Mirelune.app")};
    const std::set<QByteArray> withResourceForks{QByteArrayLiteral("Mirelune.app"), QByteArrayLiteral("__MACOSX")};
    // The sets must match exactly, so an archive holding only "__MACOSX" is refused as well.
    if (topLevel != bundleOnly && topLevel != withResourceForks) {
        QStringList names;
        for (const QByteArray &name : topLevel)
            names.append(QString::fromUtf8(name));
        return std::unexpected(
            UpdatePackageGuardError::withText(GuardZipErrorKind::zipLayoutUnexpected, QStringLiteral("top-level: ") + names.join(QStringLiteral(", "))));
    }

    // At most 20,000 sizes of less than 4 GiB each stay far below the range of qint64, so the sum
    // cannot overflow.
    qint64 total = 0;
    for (const ZIPEntry &entry : std::as_const(summary.entries))
        total += entry.uncompressedBytes;
    if (total > byteLimit)
        return std::unexpected(UpdatePackageGuardError::withNumber(GuardZipErrorKind::zipTotalTooLarge, total));
    return summary;
}

} // namespace UpdatePackageGuard
