/*
 * Judges an unpacked update tree from its top level inward and gives back the path of the single
 * bundle in it, or a refusal. The top-level names are listed and checked first; then the bundle
 * folder is opened relative to the already open root and walked from its descriptor. The walk's
 * callback leaves its findings in local variables, which are weighed in a fixed order once the
 * walk has ended.
 */
#include "UpdatePackageGuard.h"

#include "DescriptorTreeWalk.h"
#include "DirectoryEntryReader.h"
#include "UniqueFileDescriptor.h"

#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace {

using GuardLayoutErrorKind = UpdatePackageGuardError::Kind;

// The text is the failed step directly followed by the path, so `what` has to end in a space:
// u"list " and "/tmp/x" give "list /tmp/x".
UpdatePackageGuardError layoutWalkFailed(QStringView what, const QString &path)
{
    return UpdatePackageGuardError::withText(GuardLayoutErrorKind::walkFailed, what + path);
}

} // namespace

namespace UpdatePackageGuard {

Result<QString> verifyExtractedLayout(const QString &root)
{
    QString rootPath = root;
    // "/tmp/x//" becomes "/tmp/x", so the bundle path built below holds single slashes; the size
    // test keeps a root of "/" from becoming empty.
    while (rootPath.size() > 1 && rootPath.endsWith(u'/'))
        rootPath.chop(1);
    const UniqueFileDescriptor folder(::open(rootPath.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid())
        return std::unexpected(layoutWalkFailed(u"list ", rootPath));
    std::vector<QByteArray> names;
    {
        DirectoryEntryReader reader(folder.get());
        while (const auto name = reader.next())
            names.push_back(name->view().toByteArray());
        // The loop also ends when reading fails, so without this test a partly read folder would
        // be judged as if it were complete.
        if (reader.errorCode() != 0)
            return std::unexpected(layoutWalkFailed(u"list ", rootPath));
    }

    const QByteArray bundleName = QByteArrayLiteral("Mirelune.app");
    const auto applications = std::count_if(names.cbegin(), names.cend(), [](const QByteArray &name) { return name.endsWith(".app"); });
    // "Mirelune.app" with "__MACOSX" passes; an added "notes.txt" fails here, and an added
    // "Other.app" raises the count above to 2.
    const bool onlyOthers = std::all_of(names.cbegin(), names.cend(), [&](const QByteArray &name) {
        return name.endsWith(".app") || name == "__MACOSX";
    });
    // Needed besides the count, since a lone "Other.app" also gives 1. An empty folder passes the
    // test for other names but has a count of 0.
    const bool hasBundle = std::find(names.cbegin(), names.cend(), bundleName) != names.cend();
    if (applications != 1 || !hasBundle || !onlyOthers) {
        // Folder order is arbitrary; sorting makes the same names give the same message.
        std::sort(names.begin(), names.end());
        QStringList listed;
        for (const QByteArray &name : names)
            listed.append(QString::fromUtf8(name));
        return std::unexpected(UpdatePackageGuardError::withText(
            GuardLayoutErrorKind::zipLayoutUnexpected, QStringLiteral("extracted top-level: ") + listed.join(QStringLiteral(", "))));
    }

    const QString bundlePath = rootPath + QStringLiteral("/Mirelune.app");
    struct stat status {};
    // A link named Mirelune.app is judged as the link it is, not by its target, and so is refused
    // here.
    if (::fstatat(folder.get(), bundleName.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(status.st_mode))
        return std::unexpected(UpdatePackageGuardError::withText(GuardLayoutErrorKind::zipLayoutUnexpected, QStringLiteral("Mirelune.app is not a directory")));
    const UniqueFileDescriptor bundle(::openat(folder.get(), bundleName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!bundle.isValid())
        return std::unexpected(layoutWalkFailed(u"enumerate ", bundlePath));

    qint64 files = 0;
    qint64 total = 0;
    std::optional<QString> link;
    std::optional<QString> special;
    const auto failure = DescriptorTreeWalk::walk(bundle.get(), bundlePath, [&](const QString &path, const struct stat &item) {
        if (S_ISLNK(item.st_mode)) {
            link = path;
            return false;
        }
        // Like a link, a second name of a file or a FIFO, device or socket never belongs in a bundle.
        if (S_ISREG(item.st_mode) && item.st_nlink > 1) {
            special = QStringLiteral("hard link: ") + path;
            return false;
        }
        if (!S_ISREG(item.st_mode) && !S_ISDIR(item.st_mode)) {
            special = QStringLiteral("special file: ") + path;
            return false;
        }
        if (!S_ISDIR(item.st_mode)) {
            // Only regular files get this far with a folder excluded, so folders add neither to
            // the count nor to the bytes.
            ++files;
            total += item.st_size;
        }
        return true;
    });
    // A failed walk is reported before anything else, as the findings and sums may then cover just
    // part of the tree.
    if (failure)
        return std::unexpected(layoutWalkFailed(
            failure->kind == DescriptorTreeWalk::Failure::Kind::stat ? u"stat " : u"enumerate ", failure->path));
    if (link)
        return std::unexpected(UpdatePackageGuardError::withText(GuardLayoutErrorKind::walkSymlinkFound, *link));
    if (special)
        return std::unexpected(UpdatePackageGuardError::withText(GuardLayoutErrorKind::zipLayoutUnexpected, *special));
    if (files > entryLimit)
        return std::unexpected(UpdatePackageGuardError::withNumber(GuardLayoutErrorKind::walkTooManyFiles, files));
    if (total > byteLimit)
        return std::unexpected(UpdatePackageGuardError::withNumber(GuardLayoutErrorKind::walkTotalTooLarge, total));
    return bundlePath;
}

} // namespace UpdatePackageGuard
