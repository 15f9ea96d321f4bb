#pragma once

#include "OperationHistorySource.h"
#include "OperationHistoryViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration>

// The history page's reading of its view model: the page's own OperationHistoryViewModel, made once
// from the first source it is given and destroyed with the page, the records as list rows, and the
// selected record's detail, all as QML lists and maps of display texts. UI thread.
class OperationHistoryPagePresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OperationHistorySource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(OperationHistoryViewModel *viewModel READ viewModel NOTIFY sourceChanged)
    // {id, domainTitle, domainSymbol, complete, title, completedAtText, statusLine, succeededText,
    //  accessibleName}, newest first.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QString listAccessibleName READ listAccessibleName NOTIFY rowsChanged)
    // {text, corrupt} per notice of the store, in order.
    Q_PROPERTY(QVariantList noticeRows READ noticeRows NOTIFY noticeRowsChanged)
    // "清空全部操作记录？" with records, else "清空无法读取的操作记录？".
    Q_PROPERTY(QString clearConfirmationTitle READ clearConfirmationTitle NOTIFY rowsChanged)
    // The selected record's detail; empty when none is selected. See OperationHistoryDetailText.
    Q_PROPERTY(QVariantMap detail READ detail NOTIFY detailChanged)

public:
    explicit OperationHistoryPagePresenter(QObject *parent = nullptr);

    OperationHistorySource *source() const { return m_source; }
    // Only the first source counts: the page keeps its view model for its whole life.
    void setSource(OperationHistorySource *source);
    OperationHistoryViewModel *viewModel() const { return m_viewModel; }

    QVariantList rows() const { return m_rows; }
    QVariantList noticeRows() const;
    QString listAccessibleName() const;
    QString clearConfirmationTitle() const;
    QVariantMap detail() const { return m_detail; }

Q_SIGNALS:
    void sourceChanged();
    void rowsChanged();
    void noticeRowsChanged();
    void detailChanged();

private:
    void rebuildRows();
    void rebuildDetail();

    QPointer<OperationHistorySource> m_source;
    OperationHistoryViewModel *m_viewModel = nullptr;
    QVariantList m_rows;
    QVariantMap m_detail;
};
