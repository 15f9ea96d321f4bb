/*
 * Lists sub-folders for the chooser and keeps the ticked paths. Every navigation ends in open(),
 * which cleans the path, takes a new request number and has list() read the folder on the worker;
 * take() then stores the result if that number is still the latest. Ticks live apart from the
 * listing, so moving between folders leaves them alone, and start() is what clears them.
 */
#include "SpaceFolderChooserPresenter.h"

#include "LocalizedStandardOrder.h"
#include "SystemError.h"
#include "UniqueFileDescriptor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString folderChooserText(const char *sentence)
{
    return QCoreApplication::translate("SpaceFolderChooser", sentence);
}

// The folder a typed path names, made absolute and clean; "~" stands for the home folder.
QString typedFolder(const QString &typed, const QString &home)
{
    // With home "/home/u", "~/Docs" becomes "/home/u/Docs". "~name" is not expanded, so it counts
    // as relative and is refused like any other relative or empty text.
    QString path = typed.trimmed();
    if (path == u'~' || path.startsWith(QStringLiteral("~/")))
        path = home + path.mid(1);
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return {};
    return QDir::cleanPath(path);
}

} // namespace

SpaceFolderChooserPresenter::SpaceFolderChooserPresenter(QObject *parent)
    : QObject(parent), m_homePath(QDir::homePath())
{
}

void SpaceFolderChooserPresenter::setHomePath(const QString &path)
{
    const QString home = path.isEmpty() ? QDir::homePath() : path;
    if (m_homePath == home)
        return;
    m_homePath = home;
    Q_EMIT homePathChanged();
}

QVariantList SpaceFolderChooserPresenter::folders() const
{
    QVariantList rows;
    rows.reserve(m_names.size());
    for (const QString &name : m_names) {
        // The root already ends in a slash, so "usr" there gives "/usr" and not "//usr". Ticks are
        // matched by exact text, so one folder must always get one spelling.
        const QString path = m_currentPath.endsWith(u'/') ? QString(m_currentPath + name)
                                                          : QString(m_currentPath + u'/' + name);
        rows.append(QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("path"), path}});
    }
    return rows;
}

bool SpaceFolderChooserPresenter::canGoUp() const
{
    // The path is empty until the first listing succeeds, and there is nowhere to go from there.
    return !m_currentPath.isEmpty() && m_currentPath != u'/';
}

QString SpaceFolderChooserPresenter::selectionSummary() const
{
    if (m_selected.isEmpty())
        return folderChooserText("尚未勾选目录");
    return folderChooserText("已勾选 %1 个目录").arg(m_selected.size());
}

void SpaceFolderChooserPresenter::start()
{
    if (!m_selected.isEmpty()) {
        m_selected.clear();
        Q_EMIT selectionChanged();
    }
    goHome();
}

void SpaceFolderChooserPresenter::open(const QString &path)
{
    const QString folder = typedFolder(path, m_homePath);
    // Raised before the path is checked, so a refused path also cancels a listing still under way,
    // which would otherwise wipe the message.
    const quint64 request = ++m_request;
    if (folder.isEmpty()) {
        take({m_currentPath, m_names, folderChooserText("请输入以 / 或 ~ 开头的完整路径。")}, request);
        return;
    }
    // The job captures only the folder text, so the worker touches no member of the presenter.
    m_lister.run([folder] { return list(folder); }).then(this, [this, request](const Listing &listing) {
        take(listing, request);
    });
}

void SpaceFolderChooserPresenter::goUp()
{
    // The stored path is clean, without a trailing slash, so "/home/u" gives "/home"; "/home/u/"
    // would give "/home/u" again.
    if (canGoUp())
        open(QFileInfo(m_currentPath).path());
}

void SpaceFolderChooserPresenter::toggle(const QString &path)
{
    // Nothing removed means the path was not ticked. Unticking and ticking again moves it to the
    // end of the order.
    if (!m_selected.removeOne(path))
        m_selected.append(path);
    // The listing stays as it is, so that the rows keep the focus and the list its place.
    Q_EMIT selectionChanged();
}

QList<QUrl> SpaceFolderChooserPresenter::chosenUrls() const
{
    QList<QUrl> urls;
    for (const QString &path : m_selected)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

void SpaceFolderChooserPresenter::take(const Listing &listing, quint64 request)
{
    // Only the latest request counts: an earlier listing that finishes late is dropped.
    if (request != m_request)
        return;
    // A failure replaces only the message, so path and names still belong together; a success
    // brings an empty message and clears the old one.
    if (listing.problem.isEmpty()) {
        m_currentPath = listing.path;
        m_names = listing.names;
    }
    m_listingProblem = listing.problem;
    Q_EMIT listingChanged();
}

SpaceFolderChooserPresenter::Listing SpaceFolderChooserPresenter::list(const QString &path)
{
    Listing listing{path, {}, {}};
    const UniqueFileDescriptor folder(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
    // closedir() closes the descriptor its stream was given, so the stream gets a duplicate and
    // `folder` stays open for fstatat() below.
    DIR *stream = folder.isValid() ? ::fdopendir(::dup(folder.get())) : nullptr;
    if (!stream) {
        listing.problem =
            folderChooserText("无法打开“%1”：%2").arg(path, SystemError::fromErrno(errno).description);
        return listing;
    }
    while (const dirent *entry = ::readdir(stream)) {
        const QByteArray name(entry->d_name);
        // Drops "." and ".." along with the hidden names.
        if (name.startsWith('.'))
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        // Some file systems report no type, and a link's own type says nothing about its target.
        // fstatat() with no flags follows links, so a link to a folder is listed and a dangling
        // one is left out.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat status;
            isFolder = ::fstatat(folder.get(), entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
        }
        if (isFolder)
            listing.names.append(QFile::decodeName(name));
    }
    ::closedir(stream);
    // readdir() returns names in no useful order, so they are sorted here, still on the worker.
    const QCollator collator = LocalizedStandardOrder::collator();
    std::sort(listing.names.begin(), listing.names.end(),
              [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return listing;
}
