#pragma once

#include "FollowedConnections.h"
#include "SpaceAnalysisResultsViewModel.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The results view's reading of the app-wide results model: which of the three states to show, the
// capacity card's slices and sentences, the tree and large-file headers and summary, the options of
// the four large-file pickers, and the texts of one tree row or one large-file row from its values.
// It keeps no state of its own; everything follows the model's signals.
//
// Created by the results view; follows whatever model it is given. UI thread only.
class SpaceAnalysisResultsPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SpaceAnalysisResultsViewModel *results READ results WRITE setResults NOTIFY resultsChanged)
    // "scanning" (no outcome while a scan runs), "empty" (no outcome otherwise) or "segments".
    Q_PROPERTY(QString content READ content NOTIFY contentChanged)
    // The three segments in picker order: [{value (the stored word), title}].
    Q_PROPERTY(QVariantList segments READ segments CONSTANT)
    // The bar's slices in order: [{path, displayName, bytesText, percentText, fraction, isAggregate,
    // paletteIndex (0 to 3, -1 for the aggregate), legendValue}].
    Q_PROPERTY(QVariantList capacitySegments READ capacitySegments NOTIFY capacityChanged)
    // Why there is no slice; empty when there are slices.
    Q_PROPERTY(QString capacityEmptyText READ capacityEmptyText NOTIFY capacityChanged)
    Q_PROPERTY(QString capacityTextAlternative READ capacityTextAlternative NOTIFY capacityChanged)
    Q_PROPERTY(QString denominatorLine READ denominatorLine NOTIFY capacityChanged)
    Q_PROPERTY(QString countedLine READ countedLine NOTIFY capacityChanged)
    Q_PROPERTY(QString precisionNote READ precisionNote NOTIFY capacityChanged)
    // Empty when the scan met no hard-linked file.
    Q_PROPERTY(QString hardLinkNote READ hardLinkNote NOTIFY capacityChanged)
    // Empty when the scan met no cloud placeholder.
    Q_PROPERTY(QString placeholderNote READ placeholderNote NOTIFY capacityChanged)
    Q_PROPERTY(QString exclusionNote READ exclusionNote NOTIFY exclusionNoteChanged)
    Q_PROPERTY(QString treeHeaderText READ treeHeaderText NOTIFY treeRowsChanged)
    Q_PROPERTY(QString thresholdText READ thresholdText NOTIFY largeFileRuleChanged)
    Q_PROPERTY(QString largeFileSummary READ largeFileSummary NOTIFY displaySelectionChanged)
    // The options of the sort-key, type and threshold pickers: [{value, title}] with the model's values.
    Q_PROPERTY(QVariantList sortKeyOptions READ sortKeyOptions CONSTANT)
    Q_PROPERTY(QVariantList typeGroupOptions READ typeGroupOptions CONSTANT)
    Q_PROPERTY(QVariantList thresholdOptions READ thresholdOptions CONSTANT)
    Q_PROPERTY(QString typeGroupTitle READ typeGroupTitle NOTIFY typeGroupChanged)

public:
    explicit SpaceAnalysisResultsPresenter(QObject *parent = nullptr);

    SpaceAnalysisResultsViewModel *results() const { return m_results; }
    void setResults(SpaceAnalysisResultsViewModel *results);

    QString content() const;
    QVariantList segments() const;
    QVariantList capacitySegments() const;
    QString capacityEmptyText() const;
    QString capacityTextAlternative() const;
    QString denominatorLine() const;
    QString countedLine() const;
    QString precisionNote() const;
    QString hardLinkNote() const;
    QString placeholderNote() const;
    QString exclusionNote() const;
    QString treeHeaderText() const;
    QString thresholdText() const;
    QString largeFileSummary() const;
    QVariantList sortKeyOptions() const;
    QVariantList typeGroupOptions() const;
    QVariantList thresholdOptions() const;
    QString typeGroupTitle() const;

    // The drawn width of each of `segments` (as capacitySegments gives them) on a track this wide.
    Q_INVOKABLE QVariantList segmentWidths(double trackWidth, const QVariantList &segments) const;
    Q_INVOKABLE QString bytesText(qint64 bytes) const;
    Q_INVOKABLE QString countText(qint64 count) const;
    Q_INVOKABLE QString treeRowValue(bool isReadable, qint64 totalBytes, qint64 fileCount,
                                     qint64 childDirectoryCount) const;
    // An invalid time stands for none.
    Q_INVOKABLE QString modifiedText(const QDateTime &modifiedAt) const;
    Q_INVOKABLE QString largeFileValue(const QString &path, qint64 allocatedBytes, qint64 logicalBytes,
                                       bool isDatalessPlaceholder, bool isHardLinked,
                                       const QDateTime &modifiedAt) const;

Q_SIGNALS:
    void resultsChanged();
    void contentChanged();
    void capacityChanged();
    void exclusionNoteChanged();
    void treeRowsChanged();
    void largeFileRuleChanged();
    void displaySelectionChanged();
    void typeGroupChanged();

private:
    const SpaceAnalysisScanOutcome *outcome() const;

    QPointer<SpaceAnalysisResultsViewModel> m_results;
    FollowedConnections m_connections;
};
