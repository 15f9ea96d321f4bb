#include "DiskScanWalk.h"

#include "AllocatedSize.h"
#include "EntryName.h"
#include "FolderWalkStack.h"
#include "PathExtension.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The file-name extension, lower-cased: the text after the last dot, when that dot is neither the
// first nor the last character of the name.
QString lowerCasedExtension(QStringView name)
{
    return PathExtension::of(name).toLower();
}

bool isPackage(QStringView name)
{
    return DiskScanWalk::packageExtensions().contains(lowerCasedExtension(name));
}

// A number in decimal, formatted in place: a candidate's identifier needs two of them, and the
// scan makes up to millions of identifiers.
class DecimalText
{
public:
    explicit DecimalText(quint64 value)
    {
        do {
            m_digits[--m_start] = char('0' + value % 10);
            value /= 10;
        } while (value != 0);
    }
    QByteArrayView view() const
    {
        return QByteArrayView(m_digits.data() + m_start, qsizetype(m_digits.size() - m_start));
    }

private:
    std::array<char, 20> m_digits;
    std::size_t m_start = 20;
};

// A large location's candidate list is one block of memory, filled once from start to end. Asking
// the kernel to back it with large pages spares a page fault for every 4 KiB of it, which costs the
// scan more than filling the page does. The advice covers the block's whole mapping: advice on part
// of a mapping splits it, and the allocator cannot grow a split mapping where it stands, so every
// growth of the list would copy it whole. Only advice: where it is not followed nothing changes.
void preferLargePages(const void *block)
{
    FILE *maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return;
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    unsigned long long first = 0;
    unsigned long long last = 0;
    bool found = false;
    char line[512];
    while (!found && std::fgets(line, sizeof line, maps)) {
        found = std::sscanf(line, "%llx-%llx", &first, &last) == 2 && first <= address && address < last;
    }
    std::fclose(maps);
    if (found && last - first >= (2ULL << 20))
        ::madvise(reinterpret_cast<void *>(first), std::size_t(last - first), MADV_HUGEPAGE);
}

// Room for the candidates of a list that has outgrown a few thousand of them: enough that the
// allocator maps the block on its own (glibc maps every block of 32 MiB or more), so that later growth
// moves the mapping instead of copying every candidate into new memory again; and the large pages
// asked for from then on. Room that is never filled is never touched, so it costs address space only.
void makeRoomForMany(QList<CleanupFileCandidate> &found)
{
    constexpr qsizetype manyCandidates = 8192;
    constexpr qsizetype mappedBlockBytes = qsizetype(36) << 20;
    constexpr qsizetype mappedCapacity = mappedBlockBytes / qsizetype(sizeof(CleanupFileCandidate));
    if (found.size() == found.capacity() && found.capacity() >= manyCandidates && found.capacity() < mappedCapacity) {
        found.reserve(mappedCapacity);
        // Moving the mapping to grow it keeps the advice.
        preferLargePages(found.constData());
    }
}

class Walker
{
public:
    // Opens of the next folders of a directory start before the walk reaches them, so that the hop
    // to the opening worker overlaps with the walk's own work: a few per directory, and a cap on the
    // descriptors all directories hold this way. Packages and names that are not UTF-8 are never
    // entered, so they are not opened early either.
    Walker(const DiskScanWalk::Settings &settings, ScanAccumulator &accumulator)
        : m_settings(settings), m_accumulator(accumulator), m_observation(accumulator.observation),
          m_locationIDBytes(settings.location.id.toUtf8()),
          m_folders(accumulator.observation, {settings.directoryOpenTimeout, settings.directoryOpenCall, 8,
                                              64, [](QByteArrayView name) {
                                                  const std::optional<QString> text =
                                                      EntryName::decoded(name);
                                                  return text && !isPackage(*text);
                                              }})
    {
    }

    bool run(int rootDescriptor)
    {
        m_folders.enter(rootDescriptor, m_settings.location.rootPath);
        while (const char *name = m_folders.next()) {
            if (m_settings.cancellation.isCancelled())
                return false;
            visit(name);
        }
        return true;
    }

private:
    void visit(const char *name)
    {
        const QByteArrayView nameBytes(name, qsizetype(std::strlen(name)));
        const int directory = m_folders.directory();
        struct stat status;
        if (::fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0) {
            const int code = errno;
            m_observation.recordPOSIX(entryPath(EntryName::shown(nameBytes)), code, false, std::nullopt,
                                      true);
        } else if (S_ISDIR(status.st_mode)) {
            visitDirectory(directory, nameBytes, status);
        } else if (S_ISREG(status.st_mode)) {
            visitFile(status, nameBytes);
        } else {
            recordSkip(entryPath(EntryName::shown(nameBytes)), ScanIssueKind::safetySkip,
                       S_ISLNK(status.st_mode) ? RestrictionReason::symbolicLink
                                               : RestrictionReason::unsupportedType,
                       QCoreApplication::translate("DiskScanner", "不是普通文件，按现有类型规则跳过"), true);
        }
    }

    QString entryPath(const QString &name) const { return m_folders.prefix() + name; }

    void visitDirectory(int parent, QByteArrayView name, const struct stat &status)
    {
        const std::optional<QString> text = EntryName::decoded(name);
        const QString shown = text.value_or(QString::fromUtf8(name));
        const QString path = entryPath(shown);
        if (isPackage(shown)) {
            recordSkip(path, ScanIssueKind::policySkip, RestrictionReason::packageBoundary,
                       QCoreApplication::translate("DiskScanner", "按固定包目录边界停止下探"), false);
            return;
        }
        if (m_settings.trashFolders.isTrashFolder(parent, name, status)) {
            m_observation.recordIssue(skipIssue(
                path, ScanIssueKind::policySkip,
                QCoreApplication::translate("DiskScanner", "废纸篓文件夹中的项目不作为清理候选，已停止下探"),
                false));
            return;
        }
        if (!text) {
            recordUnreadableName(path);
            return;
        }
        const DirectoryOpenResult opened = m_folders.openEntry();
        if (opened.descriptor < 0) {
            m_observation.recordPOSIX(path, opened.errorCode, false, std::nullopt, true);
            return;
        }
        m_folders.enter(opened.descriptor, path);
    }

    // Most names are ASCII and every file of most locations is a candidate, so a file's name is
    // turned into text only where a rule or an issue needs it; its bytes, once known to be UTF-8,
    // go straight into the candidate's identifier.
    void visitFile(const struct stat &status, QByteArrayView name)
    {
        ++m_accumulator.inspectedFileCount;
        const ScanMatchRule &rule = m_settings.location.matchRule;
        if (rule.isAllRegularFiles() || rule.matches(lowerCasedExtension(EntryName::shown(name)))) {
            if (EntryName::isAscii(name) || EntryName::decoded(name))
                addCandidate(status, name);
            else
                recordUnreadableName(entryPath(QString::fromUtf8(name)));
        }
        const qint64 batch = m_settings.progressBatchSize;
        if (batch > 0 && m_accumulator.inspectedFileCount % batch == 0 && m_settings.batchReached)
            m_settings.batchReached(m_accumulator);
    }

    // The identifier is made here, once, at its final size; the path is its tail.
    void addCandidate(const struct stat &status, QByteArrayView name)
    {
        const qint64 bytes = AllocatedSize::of(status);
        const DecimalText device{quint64(status.st_dev)};
        const DecimalText inode{quint64(status.st_ino)};
        const QByteArray &prefix = m_folders.prefixBytes();
        const qsizetype pathStart = m_locationIDBytes.size() + device.view().size() + inode.view().size() + 3;
        QList<CleanupFileCandidate> &found = m_accumulator.found;
        makeRoomForMany(found);
        CleanupFileCandidate &candidate = found.emplace_back(
            m_settings.candidateLocation,
            CleanupCandidateText::ofIdentifier(
                {m_locationIDBytes, "|", device.view(), "|", inode.view(), "|", prefix, name}, pathStart));
        candidate.setAllocatedBytes(bytes);
        candidate.setLogicalBytes(status.st_size);
        candidate.setModifiedAt(QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec, Qt::UTC));
        candidate.setModifiedSeconds(status.st_mtim.tv_sec);
        candidate.setModifiedNanoseconds(status.st_mtim.tv_nsec);
        candidate.setDeviceID(quint64(status.st_dev));
        candidate.setInode(quint64(status.st_ino));
        ++m_accumulator.candidateFileCount;
        m_accumulator.candidateBytes += bytes;
    }

    // A name that is not UTF-8 cannot be shown, matched or planned exactly, so the entry is left
    // out, and the location is marked incomplete.
    void recordUnreadableName(const QString &path)
    {
        m_observation.recordIssue(
            skipIssue(path, ScanIssueKind::safetySkip, EntryName::notUtf8Message(), true));
    }

    void recordSkip(const QString &path, ScanIssueKind kind, RestrictionReason reason, const QString &message,
                    bool affectsCompleteness)
    {
        ScanIssue issue = skipIssue(path, kind, message, affectsCompleteness);
        issue.restrictionReason = reason;
        m_observation.recordIssue(issue);
    }

    ScanIssue skipIssue(const QString &path, ScanIssueKind kind, const QString &message,
                        bool affectsCompleteness) const
    {
        ScanIssue issue;
        issue.scopeID = m_observation.scope.id;
        issue.path = path;
        issue.phase = m_observation.scope.phase;
        issue.kind = kind;
        issue.message = message;
        issue.affectsCompleteness = affectsCompleteness;
        issue.projectsToLegacyAccessIssues = false;
        return issue;
    }

    const DiskScanWalk::Settings &m_settings;
    ScanAccumulator &m_accumulator;
    ScanObservation &m_observation;
    const QByteArray m_locationIDBytes;
    FolderWalkStack m_folders;
};

} // namespace

const QSet<QString> &DiskScanWalk::packageExtensions()
{
    static const QSet<QString> extensions{
        QStringLiteral("app"),         QStringLiteral("appex"),  QStringLiteral("bundle"),
        QStringLiteral("framework"),   QStringLiteral("plugin"), QStringLiteral("prefpane"),
        QStringLiteral("qlgenerator"),
    };
    return extensions;
}

bool DiskScanWalk::walk(int rootDescriptor, const Settings &settings, ScanAccumulator &accumulator)
{
    return Walker(settings, accumulator).run(rootDescriptor);
}

QList<CleanupFileCandidate> DiskScanWalk::candidatesLargestFirst(QList<CleanupFileCandidate> found)
{
    // Sorting small keys and then moving each candidate once is cheaper than sorting the candidates
    // themselves, and needs no second list; the position breaks ties, which keeps equal sizes in
    // walk order.
    struct Key
    {
        qint64 allocatedBytes;
        std::size_t position;
    };
    const std::size_t count = std::size_t(found.size());
    std::vector<Key> order;
    order.reserve(count);
    for (std::size_t position = 0; position < count; ++position)
        order.push_back({found[qsizetype(position)].allocatedBytes(), position});
    std::sort(order.begin(), order.end(), [](const Key &a, const Key &b) {
        return a.allocatedBytes != b.allocatedBytes ? a.allocatedBytes > b.allocatedBytes
                                                    : a.position < b.position;
    });

    // Place i takes the candidate at order[i].position. Each cycle of that permutation is followed
    // once, and a placed slot is marked by pointing at itself.
    CleanupFileCandidate *candidates = found.data();
    for (std::size_t start = 0; start < count; ++start) {
        if (order[start].position == start)
            continue;
        CleanupFileCandidate held = std::move(candidates[start]);
        std::size_t place = start;
        while (order[place].position != start) {
            const std::size_t from = order[place].position;
            candidates[place] = std::move(candidates[from]);
            order[place].position = place;
            place = from;
        }
        candidates[place] = std::move(held);
        order[place].position = place;
    }
    return found;
}
