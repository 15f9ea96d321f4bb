#pragma once

#include "SpaceAnalysisEntry.h"
#include "SpaceAnalysisResultsViewModel.h"
#include "SpaceAnalysisTrashReceiptItem.h"
#include "SpaceAnalysisTrashViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The manual-trash panel's reading of the two app-wide models: the phase badge, which buttons and
// checkboxes are enabled, every sentence and accessibility value the panel shows, the receipt's
// header and rows, and the panel's commands forwarded to the trash model (ticking by path among the
// large files on offer, clearing, starting, stopping, clearing the receipt). It keeps no state of its
// own; everything follows the models' signals.
//
// Created by the panel; follows whatever models it is given. UI thread only.
class SpaceAnalysisTrashPanelPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SpaceAnalysisResultsViewModel *results READ results WRITE setResults NOTIFY resultsChanged)
    Q_PROPERTY(SpaceAnalysisTrashViewModel *trash READ trash WRITE setTrash NOTIFY trashChanged)
    // Grows whenever a row's tick or enabled state may have changed; rows hand it to itemRow().
    Q_PROPERTY(int revision READ revision NOTIFY stateChanged)
    Q_PROPERTY(QString phaseTitle READ phaseTitle NOTIFY stateChanged)
    Q_PROPERTY(bool executing READ isExecuting NOTIFY stateChanged)
    Q_PROPERTY(bool canClearSelection READ canClearSelection NOTIFY stateChanged)
    Q_PROPERTY(bool canExecute READ canExecute NOTIFY stateChanged)
    Q_PROPERTY(bool canCancel READ canCancel NOTIFY stateChanged)
    Q_PROPERTY(QString clearSelectionValue READ clearSelectionValue NOTIFY stateChanged)
    Q_PROPERTY(QString executeValue READ executeValue NOTIFY stateChanged)
    Q_PROPERTY(QString cancelValue READ cancelValue NOTIFY stateChanged)
    Q_PROPERTY(QString reviewNote READ reviewNote NOTIFY stateChanged)
    Q_PROPERTY(bool hasReceipt READ hasReceipt NOTIFY stateChanged)
    Q_PROPERTY(bool receiptCancelled READ receiptCancelled NOTIFY stateChanged)
    Q_PROPERTY(QString receiptCounts READ receiptCounts NOTIFY stateChanged)
    // One map per receipt item, in plan order: path, displayName, text, reasonCode, moved,
    // accessibleValue.
    Q_PROPERTY(QVariantList receiptRows READ receiptRows NOTIFY stateChanged)

public:
    explicit SpaceAnalysisTrashPanelPresenter(QObject *parent = nullptr);

    SpaceAnalysisResultsViewModel *results() const { return m_results; }
    void setResults(SpaceAnalysisResultsViewModel *results);
    SpaceAnalysisTrashViewModel *trash() const { return m_trash; }
    void setTrash(SpaceAnalysisTrashViewModel *trash);

    int revision() const { return m_revision; }
    QString phaseTitle() const;
    bool isExecuting() const;
    bool canClearSelection() const;
    bool canExecute() const;
    bool canCancel() const { return isExecuting(); }
    QString clearSelectionValue() const;
    QString executeValue() const;
    QString cancelValue() const;
    QString reviewNote() const;
    bool hasReceipt() const;
    bool receiptCancelled() const;
    QString receiptCounts() const;
    QVariantList receiptRows() const;

    // What one large-file row shows of its tick: checked, enabled, accessibleName, accessibleHint
    // (the tick itself is read as the box's checked state). `revision` only ties the caller's binding to
    // stateChanged.
    Q_INVOKABLE QVariantMap itemRow(const QString &path, const QString &displayName, int revision) const;
    // The row's spoken value of one receipt item.
    static QString receiptRowValue(const SpaceAnalysisTrashReceiptItem &item);

    // Ticks or unticks the large file on offer with this path; nothing for a path not on offer.
    Q_INVOKABLE void toggle(const QString &path);
    Q_INVOKABLE void clearSelection();
    // Starts the move of the ticked files among the large files on offer, without confirmation.
    Q_INVOKABLE void execute();
    Q_INVOKABLE void cancel();
    // Hides the receipt and resets the badge; the ticks and the disk stay as they are.
    Q_INVOKABLE void clearReceipt();

Q_SIGNALS:
    void resultsChanged();
    void trashChanged();
    void stateChanged();

private:
    QList<SpaceAnalysisEntry> entriesOnOffer() const;
    void touch();

    QPointer<SpaceAnalysisResultsViewModel> m_results;
    QPointer<SpaceAnalysisTrashViewModel> m_trash;
    QList<QMetaObject::Connection> m_resultsConnections;
    QList<QMetaObject::Connection> m_trashConnections;
    int m_revision = 0;
};
