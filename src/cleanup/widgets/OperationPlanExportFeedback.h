#pragma once

#include "OperationPlanSaveResult.h"

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The outcome of one plan export that a screen shows under its plan: a message and its kind.
// Screens keep an optional one in their view state. Plain value; any thread.
class OperationPlanExportFeedback
{
    Q_GADGET
    QML_VALUE_TYPE(operationPlanExportFeedback)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(Kind kind READ kind CONSTANT)

public:
    enum class Kind { success, cancelled, failure };
    Q_ENUM(Kind)

    // A screen's three sentences for a save panel's outcome; `failure` holds "%1" where the error's
    // description goes.
    struct Texts
    {
        QString success;
        QString cancelled;
        QString failure;
    };

    OperationPlanExportFeedback() = default;
    OperationPlanExportFeedback(QString message, Kind kind) : m_message(std::move(message)), m_kind(kind) {}

    // Success gives `success`; a cancellation gives `cancelled`, never a failure; any other failure
    // gives `failure` quoting the error's description.
    static OperationPlanExportFeedback fromSaveResult(const OperationPlanSaveResult &result, const Texts &texts);

    QString message() const { return m_message; }
    Kind kind() const { return m_kind; }
    // "success", "cancelled" or "failure", as the screens' feedback lines take it.
    QString kindWord() const;

    bool operator==(const OperationPlanExportFeedback &) const = default;

private:
    QString m_message;
    Kind m_kind = Kind::success;
};

Q_DECLARE_METATYPE(OperationPlanExportFeedback)
