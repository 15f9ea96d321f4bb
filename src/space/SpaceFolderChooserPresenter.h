#pragma once

#include "SerialExecutor.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The folder chooser of our own, shown where no desktop portal answers: the folder on display, its
// sub-folders (names starting with a dot left out; a link to a folder listed as it stands), and the
// folders ticked so far, kept in the order they were ticked across every folder visited. Going into a
// folder, up, home or to a typed path lists it again; a folder that cannot be listed keeps the last
// listing and says why. Folders are listed on a worker of their own, so a slow mount never holds the
// window. Made by the chooser in QML; confined to the UI thread.
class SpaceFolderChooserPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The folder "个人文件夹" and "~" stand for; the user's home folder when none is given.
    Q_PROPERTY(QString homePath READ homePath WRITE setHomePath NOTIFY homePathChanged)
    Q_PROPERTY(QString currentPath READ currentPath NOTIFY listingChanged)
    // [{name, path}] in the file manager's order; which are ticked is `selectedPaths`.
    Q_PROPERTY(QVariantList folders READ folders NOTIFY listingChanged)
    Q_PROPERTY(QString listingProblem READ listingProblem NOTIFY listingChanged)
    Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY listingChanged)
    Q_PROPERTY(QStringList selectedPaths READ selectedPaths NOTIFY selectionChanged)
    Q_PROPERTY(QString selectionSummary READ selectionSummary NOTIFY selectionChanged)

public:
    explicit SpaceFolderChooserPresenter(QObject *parent = nullptr);

    QString homePath() const { return m_homePath; }
    void setHomePath(const QString &path);
    QString currentPath() const { return m_currentPath; }
    QVariantList folders() const;
    QString listingProblem() const { return m_listingProblem; }
    bool canGoUp() const;
    QStringList selectedPaths() const { return m_selected; }
    QString selectionSummary() const;

    // A new choice: nothing ticked, the home folder listed.
    Q_INVOKABLE void start();
    // Lists `path` (a typed one may use "~" for the home folder).
    Q_INVOKABLE void open(const QString &path);
    Q_INVOKABLE void goUp();
    Q_INVOKABLE void goHome() { open(m_homePath); }
    Q_INVOKABLE void toggle(const QString &path);
    // The ticked folders as file URLs, in the order they were ticked.
    Q_INVOKABLE QList<QUrl> chosenUrls() const;

    struct Listing
    {
        QString path;
        QStringList names;
        QString problem;
    };
    // The sub-folders of `path`, or why they cannot be listed. Any thread.
    static Listing list(const QString &path);

Q_SIGNALS:
    void homePathChanged();
    void listingChanged();
    void selectionChanged();

private:
    void take(const Listing &listing, quint64 request);

    SerialExecutor m_lister{QStringLiteral("SpaceFolderChooser")};
    QString m_homePath;
    QString m_currentPath;
    QStringList m_names;
    QString m_listingProblem;
    QStringList m_selected;
    quint64 m_request = 0;
};
