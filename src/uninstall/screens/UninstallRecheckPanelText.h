#pragma once

#include "ToneLabel.h"
#include "UninstallRecheckReport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One finding of a recheck as the panel lists it: the label (text, symbol, tone) with what a screen
// reader says for it, the entry lines that follow it and a closing note; the lines and the note are
// empty where the finding has none.
struct UninstallRecheckCategoryRow
{
    UninstallRecheckCategory::Kind kind = UninstallRecheckCategory::Kind::notFoundInCheckedScope;
    ToneLabel label;
    QString accessibilityLabel;
    QStringList lines;
    QString note;
};

// What the post-uninstall recheck panel shows. Its state follows the view model: running hides any
// earlier result; a held report is shown and offers no second run; without one the check is offered
// when it may run, else only the header shows. For a report: the subject line, one row per
// category in report order, the found-bytes sentence (only for a found total above 0) that keeps it
// apart from what the uninstall moved, and the closing sentence. Pure; any thread.
struct UninstallRecheckPanelText
{
    enum class State
    {
        hidden,
        offered,
        running,
        result,
    };

    State state = State::hidden;
    QString subjectLine;
    QList<UninstallRecheckCategoryRow> rows;
    // Empty when the report found no bytes.
    QString foundBytesSentence;

    static State stateOf(bool canRunRecheck, bool isRunning, bool hasReport);
    static UninstallRecheckPanelText of(bool canRunRecheck, bool isRunning,
                                        const std::optional<UninstallRecheckReport> &report,
                                        std::optional<qint64> receiptMovedBytes);

    static QString reasonText(const UninstallRecheckIncompleteReason &reason);
    static UninstallRecheckCategoryRow categoryRow(const UninstallRecheckCategory &category,
                                                   const UninstallRecheckReport &report);
    static QString foundBytesSentenceOf(const UninstallRecheckReport &report,
                                        std::optional<qint64> receiptMovedBytes);
};
