/*
 * Holds the state behind the folder chooser: the listed folder, the ticked paths and the file name
 * being typed. open() makes a path absolute, hands the reading to a worker and passes the result
 * to take(), which accepts it if its number still equals m_request. The save side is worked out on
 * each read: fileNameProblem() decides whether the name is usable, and the target name, path, URL
 * and the replace check build on that. Because the target depends on the folder too, a new listing
 * also announces targetChanged().
 */
#include "FolderChooserPresenter.h"

#include "FutureDelivery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>

#include <climits>

namespace {

QString folderChooserText(const char *sentence)
{
    return QCoreApplication::translate("FolderChooser", sentence);
}

// The folder a typed path names, made absolute and clean; "~" stands for the home folder.
QString typedFolder(const QString &typed, const QString &home)
{
    QString path = typed.trimmed();
    // With a home of "/data/me", "~/a" becomes "/data/me" + "/a". A form such as "~name" is not
    // expanded and fails the absolute path test below.
    if (path == u'~' || path.startsWith(QStringLiteral("~/")))
        path = home + path.mid(1);
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return {};
    return QDir::cleanPath(path);
}

QString childPath(const QString &folder, const QString &name)
{
    // The root already ends in a slash, so "/" and "usr" give "/usr" rather than "//usr".
    return folder.endsWith(u'/') ? QString(folder + name) : QString(folder + u'/' + name);
}

} // namespace

FolderChooserPresenter::FolderChooserPresenter(QObject *parent)
    : QObject(parent), m_homePath(QDir::homePath())
{
}

void FolderChooserPresenter::setSavesFile(bool savesFile)
{
    if (m_savesFile == savesFile)
        return;
    m_savesFile = savesFile;
    Q_EMIT modeChanged();
}

void FolderChooserPresenter::setHomePath(const QString &path)
{
    const QString home = path.isEmpty() ? QDir::homePath() : path;
    if (m_homePath == home)
        return;
    m_homePath = home;
    Q_EMIT homePathChanged();
}

void FolderChooserPresenter::setStartPath(const QString &path)
{
    if (m_startPath == path)
        return;
    m_startPath = path;
    Q_EMIT startPathChanged();
}

QVariantList FolderChooserPresenter::folders() const
{
    QVariantList rows;
    rows.reserve(m_folders.size());
    for (const QString &name : m_folders)
        rows.append(QVariantMap{{QStringLiteral("name"), name},
                                {QStringLiteral("path"), childPath(m_currentPath, name)}});
    return rows;
}

bool FolderChooserPresenter::canGoUp() const
{
    // The path is empty until a first listing succeeds, and the root has no parent to go to.
    return !m_currentPath.isEmpty() && m_currentPath != u'/';
}

QString FolderChooserPresenter::selectionSummary() const
{
    if (m_selected.isEmpty())
        return folderChooserText("尚未勾选目录");
    return folderChooserText("已勾选 %1 个目录").arg(m_selected.size());
}

void FolderChooserPresenter::setFileName(const QString &name)
{
    if (m_fileName == name)
        return;
    m_fileName = name;
    Q_EMIT fileNameChanged();
    Q_EMIT targetChanged();
}

void FolderChooserPresenter::setDefaultSuffix(const QString &suffix)
{
    if (m_defaultSuffix == suffix)
        return;
    m_defaultSuffix = suffix;
    // The suffix uses this signal as its own notifier, although the typed name stays the same.
    Q_EMIT fileNameChanged();
    Q_EMIT targetChanged();
}

QString FolderChooserPresenter::fileNameProblem() const
{
    if (m_fileName.isEmpty())
        return folderChooserText("请输入文件名。");
    if (m_fileName.contains(u'/') || m_fileName.contains(QChar(0)))
        return folderChooserText("文件名不能包含“/”。");
    if (m_fileName == u"." || m_fileName == u"..")
        return folderChooserText("文件名不能是“.”或“..”。");
    // Length and clashes are tested on the name with its suffix, since that is the name to be
    // written. NAME_MAX counts bytes, so the name is encoded first: a character that takes three
    // bytes in UTF-8 counts three times.
    const QString name = targetNameOf(m_fileName);
    if (QFile::encodeName(name).size() > NAME_MAX)
        return folderChooserText("文件名过长。");
    if (m_folders.contains(name))
        return folderChooserText("此目录中已有同名的文件夹。");
    return {};
}

QString FolderChooserPresenter::targetNameOf(const QString &typed) const
{
    // A leading dot names a hidden file, not an extension.
    if (m_defaultSuffix.isEmpty() || typed.lastIndexOf(u'.') > 0)
        return typed;
    // With the suffix "csv", "report" becomes "report.csv" and ".notes", whose only dot is at
    // position 0, becomes ".notes.csv"; "a.txt" has already been returned as typed.
    return typed + u'.' + m_defaultSuffix;
}

QString FolderChooserPresenter::targetName() const
{
    return fileNameProblem().isEmpty() ? targetNameOf(m_fileName) : QString();
}

QString FolderChooserPresenter::targetPath() const
{
    const QString name = targetName();
    return name.isEmpty() || m_currentPath.isEmpty() ? QString() : childPath(m_currentPath, name);
}

bool FolderChooserPresenter::replacesFile() const
{
    const QString name = targetName();
    // Judged from the names the last successful listing found, without going to the disk on the UI
    // thread.
    return !name.isEmpty() && m_otherNames.contains(name);
}

void FolderChooserPresenter::setAcceptLabel(const QString &label)
{
    if (m_acceptLabel == label)
        return;
    m_acceptLabel = label;
    Q_EMIT targetChanged();
}

QString FolderChooserPresenter::saveSummary() const
{
    const QString problem = fileNameProblem();
    if (!problem.isEmpty())
        return problem;
    // The problem has to be ruled out first, as targetName() is empty while one stands. Giving
    // arg() both texts in one call keeps a "%2" inside the file name from being taken for a
    // placeholder.
    if (replacesFile())
        return folderChooserText("此目录中已有“%1”。点按“%2”将替换它。").arg(targetName(), m_acceptLabel);
    const QString path = targetPath();
    return path.isEmpty() ? QString() : folderChooserText("将保存为 %1").arg(path);
}

QUrl FolderChooserPresenter::targetUrl() const
{
    const QString path = targetPath();
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

void FolderChooserPresenter::start()
{
    if (!m_selected.isEmpty()) {
        m_selected.clear();
        Q_EMIT selectionChanged();
    }
    open(m_startPath.isEmpty() ? m_homePath : m_startPath);
}

void FolderChooserPresenter::open(const QString &path)
{
    const QString folder = typedFolder(path, m_homePath);
    // The number goes up before the path is checked, so a rejected path also cancels a listing
    // that is still under way.
    const quint64 request = ++m_request;
    if (folder.isEmpty()) {
        // A rejected path takes the same way as a finished listing, with the present folder passed
        // back in and only the problem text new.
        take({m_currentPath, m_folders, m_otherNames, folderChooserText("请输入以 / 或 ~ 开头的完整路径。")},
             request);
        return;
    }
    // The listing is taken from the event loop, never inside this call: a row of the list that opens
    // its folder is still handling its own press here, and the listing replaces the rows.
    deliverWhenFinished(m_lister.run([folder] { return FolderListing::read(folder); }), this,
                        [this, request](const FolderListing &listing) { take(listing, request); });
}

void FolderChooserPresenter::goUp()
{
    // The parent is cut from the text of the path: "/a/b" gives "/a". A folder entered through a
    // link therefore leads back to the folder that holds the link.
    if (canGoUp())
        open(QFileInfo(m_currentPath).path());
}

void FolderChooserPresenter::toggle(const QString &path)
{
    // removeOne() reports whether the path was ticked. Unticking a folder and ticking it again
    // moves it to the end of the order.
    if (!m_selected.removeOne(path))
        m_selected.append(path);
    // The listing stays as it is, so that the rows keep the focus and the list its place.
    Q_EMIT selectionChanged();
}

QList<QUrl> FolderChooserPresenter::chosenUrls() const
{
    QList<QUrl> urls;
    for (const QString &path : m_selected)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

void FolderChooserPresenter::take(const FolderListing &listing, quint64 request)
{
    // Only the latest request counts: an earlier listing that finishes late is dropped.
    if (request != m_request)
        return;
    if (listing.problem.isEmpty()) {
        m_currentPath = listing.path;
        m_folders = listing.folders;
        m_otherNames = listing.otherNames;
    }
    // A successful listing carries an empty problem, which clears the message of an earlier
    // failure.
    m_listingProblem = listing.problem;
    Q_EMIT listingChanged();
    Q_EMIT targetChanged();
}
