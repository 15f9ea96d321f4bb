#pragma once

#include "ResidueRowListModel.h"
#include "UninstallIgnoreRequest.h"
#include "UninstallerViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class IgnoreListStore;

// The application detail pane's reading of the view model for one application, and the pane's own
// state: the ignore request awaiting confirmation and the sentence saying why a confirmed uninstall
// did not start (kept until the selection or the scan changes). A confirmed request is added to the
// ignore list by a task that holds the view model through a QPointer and reconciles its selection
// after the add, whether it succeeded or not; a pane that goes away meanwhile does not stop it.
//
// Created by ApplicationDetail.qml; UI thread only.
class ApplicationDetailPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UninstallerViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    // The shared IgnoreListStore; the view model's own store while none is given.
    Q_PROPERTY(QObject *ignoreList READ ignoreListObject WRITE setIgnoreList NOTIFY ignoreListChanged)
    Q_PROPERTY(QString applicationID READ applicationID WRITE setApplicationID NOTIFY contentChanged)
    // Everything the pane shows; see the implementation for the keys.
    Q_PROPERTY(QVariantMap content READ content NOTIFY contentChanged)
    // The visible leftovers' rows, kept up with the content; a tick changes no row but its tick.
    Q_PROPERTY(ResidueRowListModel *residueRows READ residueRows CONSTANT)
    // The AppFootprintReport of the selected application, or nothing.
    Q_PROPERTY(QVariant footprintReport READ footprintReport NOTIFY footprintReportChanged)
    Q_PROPERTY(bool hasPendingIgnore READ hasPendingIgnore NOTIFY pendingIgnoreChanged)
    // "确认忽略范围" and empty texts while no request is pending.
    Q_PROPERTY(QString pendingIgnoreTitle READ pendingIgnoreTitle NOTIFY pendingIgnoreChanged)
    Q_PROPERTY(QString pendingIgnoreActionTitle READ pendingIgnoreActionTitle NOTIFY pendingIgnoreChanged)
    Q_PROPERTY(QString pendingIgnoreMessage READ pendingIgnoreMessage NOTIFY pendingIgnoreChanged)
    Q_PROPERTY(QString uninstallRefusalText READ uninstallRefusalText NOTIFY uninstallRefusalChanged)

public:
    explicit ApplicationDetailPresenter(QObject *parent = nullptr);

    UninstallerViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(UninstallerViewModel *viewModel);
    QObject *ignoreListObject() const;
    void setIgnoreList(QObject *ignoreList);
    QString applicationID() const { return m_applicationID; }
    void setApplicationID(const QString &applicationID);

    QVariantMap content() const;
    ResidueRowListModel *residueRows() { return &m_residueRows; }
    QVariant footprintReport() const;
    const std::optional<UninstallIgnoreRequest> &pendingIgnore() const { return m_pendingIgnore; }
    bool hasPendingIgnore() const { return m_pendingIgnore.has_value(); }
    QString pendingIgnoreTitle() const;
    QString pendingIgnoreActionTitle() const;
    QString pendingIgnoreMessage() const;
    QString uninstallRefusalText() const { return m_uninstallRefusal; }

    // The evidence sheet's detail for the bundle, a visible leftover or a background item, each with
    // the exact coverage record of its own report; empty when the item is not there.
    Q_INVOKABLE QVariantMap applicationEvidence() const;
    Q_INVOKABLE QVariantMap residueEvidence(const QString &residueID) const;
    Q_INVOKABLE QVariantMap associationEvidence(const QString &itemID) const;

    // A new request replaces the pending one. The two leftover requests take the sheet's leftover.
    Q_INVOKABLE void requestApplicationIgnore();
    Q_INVOKABLE void requestCandidateIgnore(const QVariant &residue);
    Q_INVOKABLE void requestPathIgnore(const QVariant &residue);
    Q_INVOKABLE void cancelIgnore();
    // Makes the rule, clears the request and starts adding the rule.
    Q_INVOKABLE void confirmIgnore();

    // The ticks of the rows and "全部不选"; both change nothing during an uninstall or while the
    // ignore list is not operational.
    Q_INVOKABLE void setResidueSelected(const QString &residueID, bool selected);
    Q_INVOKABLE void clearResidueSelection();
    // Clears the ignore list's persistence error once the user has read it.
    Q_INVOKABLE void acknowledgePersistenceError();

Q_SIGNALS:
    void viewModelChanged();
    void ignoreListChanged();
    void contentChanged();
    void footprintReportChanged();
    void pendingIgnoreChanged();
    void uninstallRefusalChanged();

private:
    IgnoreListStore *store() const;
    std::optional<InstalledApplication> application() const;
    void setPendingIgnore(std::optional<UninstallIgnoreRequest> request);
    void setUninstallRefusal(const QString &text);
    QVariantMap residueSection() const;
    void updateResidueRows();
    QVariantMap associationSection() const;

    QPointer<UninstallerViewModel> m_viewModel;
    QPointer<IgnoreListStore> m_ignoreList;
    QString m_applicationID;
    std::optional<UninstallIgnoreRequest> m_pendingIgnore;
    QString m_uninstallRefusal;
    ResidueRowListModel m_residueRows;
};
