#include "DiskScanWalk.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// One open directory of the walk: its stream and the text that prefixes its entries' paths.
struct Level
{
    DIR *stream;
    QString prefix;
};

QString entryPrefix(const QString &directoryPath)
{
    return directoryPath.endsWith(u'/') ? directoryPath : directoryPath + u'/';
}

QString directoryPath(const Level &level)
{
    return level.prefix.size() > 1 ? level.prefix.chopped(1) : level.prefix;
}

// The name as text, or nothing when it is not valid UTF-8.
std::optional<QString> decodedName(QByteArrayView bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The file-name extension, lower-cased: the text after the last dot, when that dot is neither the
// first nor the last character of the name.
QString lowerCasedExtension(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1)
        return {};
    return name.sliced(dot + 1).toString().toLower();
}

// Space taken on disk: the block count when the file system reports one, else the logical size.
qint64 allocatedBytes(const struct stat &status)
{
    const qint64 bytes = status.st_blocks >= 1 ? qint64(status.st_blocks) * 512 : qint64(status.st_size);
    return std::max<qint64>(bytes, 0);
}

class Walker
{
public:
    Walker(const DiskScanWalk::Settings &settings, ScanAccumulator &accumulator)
        : m_settings(settings), m_accumulator(accumulator), m_observation(accumulator.observation)
    {
    }

    ~Walker()
    {
        for (const Level &level : m_levels)
            ::closedir(level.stream);
    }

    bool run(int rootDescriptor)
    {
        if (!enter(rootDescriptor, m_settings.location.rootPath))
            return true;
        while (!m_levels.empty()) {
            errno = 0;
            const dirent *entry = ::readdir(m_levels.back().stream);
            if (!entry) {
                if (errno != 0)
                    m_observation.recordPOSIX(directoryPath(m_levels.back()), errno, false, std::nullopt,
                                              true);
                ::closedir(m_levels.back().stream);
                m_levels.pop_back();
                continue;
            }
            if (m_settings.cancellation.isCancelled())
                return false;
            const char *name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            visit(name);
        }
        return true;
    }

private:
    // Makes a stream of an open directory and descends into it; a descriptor that cannot become a
    // stream is closed at once.
    bool enter(int descriptor, const QString &path)
    {
        DIR *stream = ::fdopendir(descriptor);
        if (!stream) {
            const int code = errno;
            ::close(descriptor);
            m_observation.recordPOSIX(path, code, m_levels.empty(), std::nullopt, true);
            return false;
        }
        m_levels.push_back({stream, entryPrefix(path)});
        return true;
    }

    void visit(const char *name)
    {
        const QByteArrayView nameBytes(name, qsizetype(std::strlen(name)));
        const std::optional<QString> text = decodedName(nameBytes);
        // Issues about an entry whose name is not UTF-8 still need a path to show.
        const QString shownName = text ? *text : QString::fromUtf8(nameBytes);
        const Level &level = m_levels.back();
        const int directory = ::dirfd(level.stream);

        struct stat status;
        if (::fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0) {
            m_observation.recordPOSIX(level.prefix + shownName, errno, false, std::nullopt, true);
            return;
        }
        if (S_ISDIR(status.st_mode))
            visitDirectory(directory, name, text, level.prefix + shownName);
        else if (S_ISREG(status.st_mode))
            visitFile(status, text, level.prefix + shownName);
        else
            recordSkip(level.prefix + shownName, ScanIssueKind::safetySkip,
                       S_ISLNK(status.st_mode) ? RestrictionReason::symbolicLink
                                               : RestrictionReason::unsupportedType,
                       QCoreApplication::translate("DiskScanner", "不是普通文件，按现有类型规则跳过"), true);
    }

    void visitDirectory(int parent, const char *name, const std::optional<QString> &text, const QString &path)
    {
        const QStringView shownName = QStringView(path).sliced(m_levels.back().prefix.size());
        if (DiskScanWalk::packageExtensions().contains(lowerCasedExtension(shownName))) {
            recordSkip(path, ScanIssueKind::policySkip, RestrictionReason::packageBoundary,
                       QCoreApplication::translate("DiskScanner", "按固定包目录边界停止下探"), false);
            return;
        }
        if (!text) {
            recordUnreadableName(path);
            return;
        }
        const DirectoryOpenResult opened = TimedDirectoryOpen::open(
            parent, QByteArray(name), m_settings.directoryOpenTimeout, m_settings.directoryOpenCall);
        if (opened.descriptor < 0) {
            m_observation.recordPOSIX(path, opened.errorCode, false, std::nullopt, true);
            return;
        }
        enter(opened.descriptor, path);
    }

    void visitFile(const struct stat &status, const std::optional<QString> &text, const QString &path)
    {
        ++m_accumulator.inspectedFileCount;
        const ScanMatchRule &rule = m_settings.location.matchRule;
        const bool matches =
            rule.isAllRegularFiles() ||
            rule.matches(lowerCasedExtension(QStringView(path).sliced(m_levels.back().prefix.size())));
        if (matches) {
            if (text)
                addCandidate(status, path);
            else
                recordUnreadableName(path);
        }
        const qint64 batch = m_settings.progressBatchSize;
        if (batch > 0 && m_accumulator.inspectedFileCount % batch == 0 && m_settings.batchReached)
            m_settings.batchReached(m_accumulator);
    }

    void addCandidate(const struct stat &status, const QString &path)
    {
        const ScanLocation &location = m_settings.location;
        CleanupFileCandidate candidate;
        candidate.id = location.id + u'|' + QString::number(quint64(status.st_dev)) + u'|' +
                       QString::number(quint64(status.st_ino)) + u'|' + path;
        candidate.locationID = location.id;
        candidate.rootPath = location.rootPath;
        candidate.path = path;
        candidate.allocatedBytes = allocatedBytes(status);
        candidate.logicalBytes = status.st_size;
        candidate.modifiedAt = QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec, Qt::UTC);
        candidate.modifiedSeconds = status.st_mtim.tv_sec;
        candidate.modifiedNanoseconds = status.st_mtim.tv_nsec;
        candidate.deviceID = status.st_dev;
        candidate.inode = status.st_ino;
        candidate.risk = location.risk;
        candidate.evidenceOrigin = m_settings.evidenceOrigin;
        ++m_accumulator.candidateFileCount;
        m_accumulator.candidateBytes += candidate.allocatedBytes;
        m_accumulator.candidates.append(std::move(candidate));
    }

    // A name that is not UTF-8 cannot be shown, matched or planned exactly, so the entry is left
    // out, and the location is marked incomplete.
    void recordUnreadableName(const QString &path)
    {
        m_observation.recordIssue(
            skipIssue(path, ScanIssueKind::safetySkip,
                      QCoreApplication::translate("DiskScanner", "名称不是有效的 UTF-8 文本，已跳过"), true));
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
    std::vector<Level> m_levels;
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
