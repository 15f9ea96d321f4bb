#pragma once

#include "FolderListing.h"
#include "SerialExecutor.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The folder chooser of our own, shown where no desktop portal answers: the folder on display and its
// sub-folders. Going into a folder, up, home or to a typed path lists it again; a folder that cannot
// be listed keeps the last listing and says why. Folders are listed on a worker of their own, so a
// slow mount never holds the window.
//
// It chooses in one of two ways. Ticking folders (the default): several folders, kept in the order
// they were ticked across every folder visited. Saving a file (`savesFile`): one file name in the
// folder on display, checked as it is typed; a name without an extension gains `defaultSuffix`.
// Made by the chooser in QML; confined to the UI thread.
class FolderChooserPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool savesFile READ savesFile WRITE setSavesFile NOTIFY modeChanged)
    // The folder "个人文件夹" and "~" stand for; the user's home folder when none is given.
    Q_PROPERTY(QString homePath READ homePath WRITE setHomePath NOTIFY homePathChanged)
    // The folder a new choice lists first; the home folder when none is given.
    Q_PROPERTY(QString startPath READ startPath WRITE setStartPath NOTIFY startPathChanged)
    Q_PROPERTY(QString currentPath READ currentPath NOTIFY listingChanged)
    // [{name, path}] in the file manager's order; which are ticked is `selectedPaths`.
    Q_PROPERTY(QVariantList folders READ folders NOTIFY listingChanged)
    Q_PROPERTY(QString listingProblem READ listingProblem NOTIFY listingChanged)
    Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY listingChanged)
    Q_PROPERTY(QStringList selectedPaths READ selectedPaths NOTIFY selectionChanged)
    Q_PROPERTY(QString selectionSummary READ selectionSummary NOTIFY selectionChanged)
    // The name of the file to save, as typed.
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY fileNameChanged)
    Q_PROPERTY(QString defaultSuffix READ defaultSuffix WRITE setDefaultSuffix NOTIFY fileNameChanged)
    // The file that saving writes: the typed name (with `defaultSuffix` where it has no extension) in
    // the folder on display; empty while the name cannot be used.
    Q_PROPERTY(QString targetName READ targetName NOTIFY targetChanged)
    Q_PROPERTY(QString targetPath READ targetPath NOTIFY targetChanged)
    // Why the typed name cannot be used; empty when it can.
    Q_PROPERTY(QString fileNameProblem READ fileNameProblem NOTIFY targetChanged)
    // Whether saving replaces a file that the folder on display already holds.
    Q_PROPERTY(bool replacesFile READ replacesFile NOTIFY targetChanged)
    // The label of the chooser's accept button, which a sentence names.
    Q_PROPERTY(QString acceptLabel READ acceptLabel WRITE setAcceptLabel NOTIFY targetChanged)
    // Where saving writes, why it cannot, or that it replaces a file (then only the accept button
    // saves: Return in the name field does not).
    Q_PROPERTY(QString saveSummary READ saveSummary NOTIFY targetChanged)

public:
    explicit FolderChooserPresenter(QObject *parent = nullptr);

    bool savesFile() const { return m_savesFile; }
    void setSavesFile(bool savesFile);
    QString homePath() const { return m_homePath; }
    void setHomePath(const QString &path);
    QString startPath() const { return m_startPath; }
    void setStartPath(const QString &path);
    QString currentPath() const { return m_currentPath; }
    QVariantList folders() const;
    QString listingProblem() const { return m_listingProblem; }
    bool canGoUp() const;
    QStringList selectedPaths() const { return m_selected; }
    QString selectionSummary() const;
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name);
    QString defaultSuffix() const { return m_defaultSuffix; }
    void setDefaultSuffix(const QString &suffix);
    QString targetName() const;
    QString targetPath() const;
    QString fileNameProblem() const;
    bool replacesFile() const;
    QString acceptLabel() const { return m_acceptLabel; }
    void setAcceptLabel(const QString &label);
    QString saveSummary() const;

    // A new choice: nothing ticked, the start folder listed.
    Q_INVOKABLE void start();
    // Lists `path` (a typed one may use "~" for the home folder). The listing comes from the event
    // loop once the worker has read the folder, never before open() returns; a typed path that cannot
    // be used is answered at once.
    Q_INVOKABLE void open(const QString &path);
    Q_INVOKABLE void goUp();
    Q_INVOKABLE void goHome() { open(m_homePath); }
    Q_INVOKABLE void toggle(const QString &path);
    // The ticked folders as file URLs, in the order they were ticked.
    Q_INVOKABLE QList<QUrl> chosenUrls() const;
    // The file that saving writes, as a file URL; empty while the name cannot be used.
    Q_INVOKABLE QUrl targetUrl() const;

Q_SIGNALS:
    void modeChanged();
    void homePathChanged();
    void startPathChanged();
    void listingChanged();
    void selectionChanged();
    void fileNameChanged();
    void targetChanged();

private:
    void take(const FolderListing &listing, quint64 request);
    // `typed` with `defaultSuffix` added where it has no extension.
    QString targetNameOf(const QString &typed) const;

    SerialExecutor m_lister{QStringLiteral("FolderChooser")};
    bool m_savesFile = false;
    QString m_homePath;
    QString m_startPath;
    QString m_currentPath;
    QStringList m_folders;
    QSet<QString> m_otherNames;
    QString m_listingProblem;
    QStringList m_selected;
    QString m_fileName;
    QString m_defaultSuffix;
    QString m_acceptLabel;
    quint64 m_request = 0;
};
