/*
 * Turns one location into associated items: the root folder is opened, its names are collected,
 * and each name goes to the matcher for the location's kind, which drops it, records an issue or
 * hands it to add(). Entries are looked up through the descriptor in m_folder, so they belong to
 * the folder that was opened even if its path is replaced meanwhile. The observation and the item
 * list are the caller's and are shared by the steps of a run; one bad entry leaves its issue there
 * and the loop goes on.
 */
#include "AssociationLocationSearch.h"

#include "BundleInfoReader.h"
#include "DirectoryEntryReader.h"
#include "EntryName.h"
#include "LaunchPropertyListReader.h"
#include "StandardizedPath.h"
#include "UniqueFileDescriptor.h"

#include <QCoreApplication>
#include <QFile>
#include <QVariantMap>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace AssociationLocationSearch {

namespace {

// The context is "AppAssociationScanner", not the name of this namespace. Qt finds a translation
// by context and source text together, so changing either one makes the lookup fall back to the
// source text.
QString associationMessage(const char *text)
{
    return QCoreApplication::translate("AppAssociationScanner", text);
}

// The extension of a listed name, lower-cased, compared on its bytes: the text after the last dot
// when that dot is neither the first nor the last byte.
bool hasExtension(QByteArrayView name, QByteArrayView lowerExtension)
{
    // For "a.plist" the dot is at 1 and "plist" is compared. ".plist" (dot at 0), "a." (nothing
    // after the dot) and "a" (no dot, -1) have no extension here. Working on bytes lets the test
    // run before the name is known to be UTF-8.
    const qsizetype dot = name.lastIndexOf('.');
    return dot > 0 && dot + 1 < name.size() && name.sliced(dot + 1).compare(lowerExtension, Qt::CaseInsensitive) == 0;
}

// Serves one search. The arguments are held by reference, so the object must not outlive the call
// that supplied them; the folder descriptor is its own and is closed with it.
class AssociationSearcher
{
public:
    AssociationSearcher(const AssociationLocation &location, const Application &application,
                        ScanObservation &observation, QList<AppAssociatedItem> &items)
        : m_location(location), m_application(application), m_observation(observation), m_items(items)
    {
    }

    // Reads the whole listing before examining the first entry, so a listing that breaks off gives
    // no items at all instead of a partial set that looks complete.
    void run()
    {
        if (!openRoot())
            return;
        QList<QByteArray> names;
        DirectoryEntryReader reader(m_folder.get());
        while (const std::optional<DirectoryEntryReader::Name> name = reader.next()) {
            // The first-byte test would also drop "." and "..". The bytes are copied, so the list
            // does not depend on the reader's storage.
            if (name->bytes[0] != '.')
                names.append(QByteArray(name->bytes, qsizetype(name->length)));
        }
        // The loop ends the same way at the end of the folder and on a read error; only the error
        // code tells the two apart.
        if (reader.errorCode() != 0) {
            m_observation.record(SystemError::fromErrno(reader.errorCode()), m_location.rootPath,
                                 ScanIssueKind::readFailure, true, true);
            return;
        }
        for (const QByteArray &name : names) {
            // There is no default label, so a compiler can point out a kind added to the
            // enumeration but not handled here.
            switch (m_location.kind) {
            case AppAssociationKind::embeddedLoginItem:
                embeddedLoginItem(name);
                break;
            case AppAssociationKind::userLaunchAgent:
            case AppAssociationKind::systemLaunchAgent:
            case AppAssociationKind::systemLaunchDaemon:
                launchItem(name);
                break;
            case AppAssociationKind::privilegedHelper:
            case AppAssociationKind::packageReceipt:
                namespaceEntry(name);
                break;
            }
        }
    }

private:
    // Looks at the root without following a link and opens it for listing; false when the root
    // settled the record.
    bool openRoot()
    {
        const QByteArray root = QFile::encodeName(m_location.rootPath);
        // The status is taken before the open because O_DIRECTORY and O_NOFOLLOW would answer a
        // link or a plain file with a bare error code, and the reason for the skip could not be
        // told.
        struct stat status;
        if (::lstat(root.constData(), &status) != 0) {
            m_observation.recordPOSIX(m_location.rootPath, errno, true, std::nullopt, true);
            return false;
        }
        if (!S_ISDIR(status.st_mode)) {
            m_observation.recordSkip(m_location.rootPath, ScanIssueKind::safetySkip,
                                     S_ISLNK(status.st_mode) ? RestrictionReason::symbolicLink
                                                             : RestrictionReason::unsupportedType,
                                     associationMessage("不是可读取目录"), true);
            m_observation.finish(CoverageStatus::skipped);
            return false;
        }
        // The flags repeat the type check at the moment of opening: a root swapped for a link or a
        // file after lstat makes the open fail instead of being followed. O_CLOEXEC keeps the
        // descriptor out of programs started later.
        m_folder = UniqueFileDescriptor(
            ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!m_folder.isValid()) {
            m_observation.record(SystemError::fromErrno(errno), m_location.rootPath, ScanIssueKind::readFailure,
                                 true, true);
            return false;
        }
        return true;
    }

    // For issues only: shown() is used so that a name that cannot be decoded still has a path to
    // report. The paths of items are built from the decoded text instead.
    QString entryPath(QByteArrayView name) const { return m_location.rootPath + u'/' + EntryName::shown(name); }

    // The name as text; a name that is not UTF-8 is recorded and gives nothing.
    std::optional<QString> decodedName(QByteArrayView name)
    {
        std::optional<QString> text = EntryName::decoded(name);
        if (!text)
            m_observation.recordSkip(entryPath(name), ScanIssueKind::safetySkip, std::nullopt,
                                     EntryName::notUtf8Message(), true);
        return text;
    }

    // The entry's own status, not following a link; a failure is recorded and gives nothing.
    std::optional<struct stat> fileInfo(const QByteArray &name)
    {
        struct stat status;
        // AT_SYMLINK_NOFOLLOW returns the link's own status, which is what lets the callers
        // recognize a link. AT_NO_AUTOMOUNT keeps a mere look from mounting something.
        if (::fstatat(m_folder.get(), name.constData(), &status, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0) {
            m_observation.recordPOSIX(entryPath(name), errno, false, std::nullopt, false);
            return std::nullopt;
        }
        return status;
    }

    void recordTypeSkip(const QString &path, bool isSymbolicLink)
    {
        m_observation.recordSkip(path, ScanIssueKind::safetySkip,
                                 isSymbolicLink ? RestrictionReason::symbolicLink : RestrictionReason::unsupportedType,
                                 associationMessage("目标类型不符合本关联规则，已跳过"), true);
    }

    // An entry of the given extension and file type, its path and its own status; one of another
    // extension gives nothing silently, one of another type is recorded.
    struct TypedEntry
    {
        QString path;
        struct stat status;
    };
    // The order of the tests decides what is reported. The extension comes first, so an
    // undecodable name with a foreign extension leaves no issue; decoding comes before the status,
    // so an entry's path is built only from valid text.
    std::optional<TypedEntry> typedEntry(const QByteArray &name, QByteArrayView extension, mode_t type)
    {
        if (!hasExtension(name, extension))
            return std::nullopt;
        const std::optional<QString> text = decodedName(name);
        if (!text)
            return std::nullopt;
        const std::optional<struct stat> status = fileInfo(name);
        if (!status)
            return std::nullopt;
        TypedEntry entry{m_location.rootPath + u'/' + *text, *status};
        // The type bits are a number, not independent flags, so they are masked and compared as a
        // whole: a block device (0060000) contains the bit of a folder (0040000).
        if ((status->st_mode & S_IFMT) != type) {
            recordTypeSkip(entry.path, S_ISLNK(status->st_mode));
            return std::nullopt;
        }
        return entry;
    }

    // The place and the "app" extension are enough for a match. When the bundle information cannot
    // be read the item is still added, only without an identifier and without an issue.
    void embeddedLoginItem(const QByteArray &name)
    {
        const std::optional<TypedEntry> entry = typedEntry(name, "app", S_IFDIR);
        if (!entry)
            return;
        const QString &path = entry->path;
        const struct stat &status = entry->status;
        std::optional<QString> identifier;
        // O_PATH gives a handle that serves as the base for relative lookups without needing read
        // permission on the folder itself.
        const UniqueFileDescriptor bundle(
            ::openat(m_folder.get(), name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (bundle.isValid()) {
            if (const auto info = BundleInfoReader::read(bundle.get()))
                identifier = BundleInfoReader::bundleIdentifier(*info);
        }
        // The prefix keeps ids of the three matchers apart even for the same path, and since
        // nothing else goes into the id, it is the same in each scan.
        add(u"embedded|" + path, path, std::move(identifier), AppAssociationRelationship::insideApplication,
            CandidateRuleCode::embeddedLoginApp, std::nullopt, status);
    }

    // Adds at most one item per file. A label in the namespace is tried first and ends the method;
    // the program paths are looked at only when it does not match.
    void launchItem(const QByteArray &name)
    {
        const std::optional<TypedEntry> entry = typedEntry(name, "plist", S_IFREG);
        if (!entry)
            return;
        const QString &path = entry->path;
        const struct stat &status = entry->status;
        const auto list = LaunchPropertyListReader::read(m_folder.get(), name.constData(), status);
        if (!list) {
            const LaunchPropertyListReader::Failure &failure = list.error();
            switch (failure.kind) {
            // Handled although typedEntry has already checked the type, because the entry can be
            // replaced between the two looks at it.
            case LaunchPropertyListReader::Failure::Kind::wrongType:
                recordTypeSkip(path, failure.isSymbolicLink);
                break;
            case LaunchPropertyListReader::Failure::Kind::tooLarge:
                m_observation.recordSkip(path, ScanIssueKind::policySkip, RestrictionReason::sizeLimit,
                                         associationMessage("超过既有 2,000,000 字节读取上限"), false);
                break;
            case LaunchPropertyListReader::Failure::Kind::readFailure:
                m_observation.record(failure.error, path, ScanIssueKind::readFailure, false, false);
                break;
            case LaunchPropertyListReader::Failure::Kind::parseFailure:
                m_observation.record(failure.error, path, ScanIssueKind::parseFailure, false, false);
                break;
            }
            return;
        }
        // A property list may have an array or a single value at its top. Without this test
        // toMap() would turn it into an empty map, and the file would pass silently as one that
        // does not match.
        if (list->typeId() != QMetaType::QVariantMap) {
            m_observation.recordSkip(path, ScanIssueKind::parseFailure, std::nullopt,
                                     associationMessage("plist 顶层不是字典"), true);
            return;
        }
        const QVariantMap dictionary = list->toMap();
        const QVariant labelValue = dictionary.value(QStringLiteral("Label"));
        // A label of another type counts as none. Plain toString() would turn the number 5 into
        // the label "5".
        const std::optional<QString> label =
            labelValue.typeId() == QMetaType::QString ? std::optional(labelValue.toString()) : std::nullopt;
        if (label && isInNamespace(*label, m_application.bundleIdentifier)) {
            add(u"launch|" + path, path, label, AppAssociationRelationship::exactLabel,
                CandidateRuleCode::launchLabelNamespace, label, status);
            return;
        }
        // The first reference inside the application ends the loop, so a file whose "Program" and
        // "ProgramArguments" both point there is not added twice under one id. The label, though
        // outside the namespace, still becomes the item's identifier.
        for (const QString &reference : programReferences(dictionary)) {
            if (StandardizedPath::isSameOrInside(reference, m_application.path)) {
                add(u"launch|" + path, path, label, AppAssociationRelationship::applicationPathReference,
                    CandidateRuleCode::launchApplicationPathReference, reference, status);
                return;
            }
        }
    }

    // "Program" when it is text, then "ProgramArguments" when every element is text; only absolute
    // paths.
    static QStringList programReferences(const QVariantMap &dictionary)
    {
        QStringList references;
        const QVariant program = dictionary.value(QStringLiteral("Program"));
        if (program.typeId() == QMetaType::QString)
            references.append(program.toString());
        const QVariant arguments = dictionary.value(QStringLiteral("ProgramArguments"));
        if (arguments.typeId() == QMetaType::QVariantList) {
            const QVariantList list = arguments.toList();
            const bool allText = std::all_of(list.cbegin(), list.cend(), [](const QVariant &argument) {
                return argument.typeId() == QMetaType::QString;
            });
            if (allText) {
                for (const QVariant &argument : list)
                    references.append(argument.toString());
            }
        }
        // Options and relative words cannot be compared with the application's path. From
        // "/bin/sh", "-c", "/Applications/A.app/run" the first and third remain, and the third
        // then matches an application at "/Applications/A.app".
        references.removeIf([](const QString &reference) { return !reference.startsWith(u'/'); });
        return references;
    }

    // The type is tested before the name, the reverse of typedEntry, so a link or special file is
    // recorded here whatever it is called. Folders are accepted as well as regular files.
    void namespaceEntry(const QByteArray &name)
    {
        const std::optional<struct stat> status = fileInfo(name);
        if (!status)
            return;
        if (!S_ISREG(status->st_mode) && !S_ISDIR(status->st_mode)) {
            recordTypeSkip(entryPath(name), S_ISLNK(status->st_mode));
            return;
        }
        const bool isReceipt = m_location.kind == AppAssociationKind::packageReceipt;
        if (isReceipt && !hasExtension(name, "plist") && !hasExtension(name, "bom"))
            return;
        const std::optional<QString> text = decodedName(name);
        if (!text)
            return;
        // A receipt "com.a.b.pkg.plist" is tested as "com.a.b.pkg". The extension test above
        // guarantees a dot that is not the first byte, so something is left to test. A helper
        // keeps its full name, since its dots are part of the identifier.
        const QString tested = isReceipt ? text->left(text->lastIndexOf(u'.')) : *text;
        if (!isInNamespace(tested, m_application.bundleIdentifier))
            return;
        const QString path = m_location.rootPath + u'/' + *text;
        add(u"namespace|" + path, path, tested, AppAssociationRelationship::exactNamespace,
            isReceipt ? CandidateRuleCode::receiptNamespace : CandidateRuleCode::helperNamespace, tested, *status);
    }

    // Takes the status its caller has already read, so the modification time kept in the item
    // comes from the same look that passed the type test.
    void add(QString id, QString path, std::optional<QString> identifier, AppAssociationRelationship relationship,
             CandidateRuleCode rule, std::optional<QString> matchedValue, const struct stat &status)
    {
        AppAssociatedItem item;
        item.id = std::move(id);
        item.kind = m_location.kind;
        item.path = std::move(path);
        item.identifier = std::move(identifier);
        item.relationship = relationship;
        item.isInsideApplicationBundle = m_location.kind == AppAssociationKind::embeddedLoginItem;
        item.evidenceOrigin = {m_observation.context, m_observation.scope.id, rule, std::move(matchedValue)};
        item.associatedBundleIdentifier = m_application.bundleIdentifier;
        // Whole milliseconds, the rest cut off: 12 s and 345,678,901 ns give 12,000 + 345 =
        // 12,345. The seconds are widened first so that the product is computed in 64 bits.
        item.observedModifiedAt = QDateTime::fromMSecsSinceEpoch(
            qint64(status.st_mtim.tv_sec) * 1000 + qint64(status.st_mtim.tv_nsec) / 1'000'000, Qt::UTC);
        m_items.append(std::move(item));
    }

    const AssociationLocation &m_location;
    const Application &m_application;
    ScanObservation &m_observation;
    QList<AppAssociatedItem> &m_items;
    UniqueFileDescriptor m_folder;
};

} // namespace

// For "com.a.b" the names "com.a.b" and "com.a.b.helper" match, but "com.a.bc" does not, because
// the character after the prefix must be a dot. The size test keeps at() within the name. Letter
// case counts.
bool isInNamespace(const QString &name, const QString &bundleIdentifier)
{
    return name == bundleIdentifier ||
           (name.size() > bundleIdentifier.size() && name.startsWith(bundleIdentifier) &&
            name.at(bundleIdentifier.size()) == u'.');
}

void search(const AssociationLocation &location, const Application &application, ScanObservation &observation,
            QList<AppAssociatedItem> &items)
{
    AssociationSearcher(location, application, observation, items).run();
}

} // namespace AssociationLocationSearch
