#pragma once

#include "ExecutionResultReasonCode.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

// The outcome of one frozen item of the manual move: its result code (its stored word is the text
// the receipt shows, such as "execution.movedToTrash"), the sentence for the user, the item's
// allocated bytes whatever the outcome, whether it was moved, and when its handling ended.
// Identified by its path. Plain value, any thread.
struct SpaceAnalysisTrashReceiptItem
{
    QString path;
    QString displayName;
    ExecutionResultReasonCode reasonCode = ExecutionResultReasonCode::unknownExecutorResult;
    QString text;
    qint64 bytes = 0;
    bool movedToTrash = false;
    QDateTime finishedAt;

    // The code's stored word.
    QString reasonCodeText() const { return storedForm(reasonCode); }

    bool operator==(const SpaceAnalysisTrashReceiptItem &) const = default;
};

inline size_t qHash(const SpaceAnalysisTrashReceiptItem &item, size_t seed = 0)
{
    return qHashMulti(seed, item.path, item.displayName, int(item.reasonCode), item.text, item.bytes,
                      item.movedToTrash, item.finishedAt);
}
