#pragma once

#include "OperationPlanSaveFailure.h"

#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <expected>

// How one save panel ended, as QML receives it from OperationPlanExportUI: the written file, or the
// failure with its description and whether it is a cancellation. A default value is a cancellation.
// Plain value; any thread.
class OperationPlanSaveResult
{
    Q_GADGET
    QML_VALUE_TYPE(operationPlanSaveResult)
    Q_PROPERTY(bool succeeded READ succeeded CONSTANT)
    Q_PROPERTY(QUrl fileUrl READ fileUrl CONSTANT)
    Q_PROPERTY(bool isCancellation READ isCancellation CONSTANT)
    Q_PROPERTY(QString errorDescription READ errorDescription CONSTANT)

public:
    using Value = std::expected<QUrl, OperationPlanSaveFailure>;

    OperationPlanSaveResult() : m_value(std::unexpected(OperationPlanSaveFailure::cancelled())) {}
    OperationPlanSaveResult(Value value) : m_value(std::move(value)) {}

    const Value &value() const { return m_value; }
    bool succeeded() const { return m_value.has_value(); }
    QUrl fileUrl() const { return m_value.value_or(QUrl()); }
    bool isCancellation() const { return !m_value && m_value.error().isCancellation(); }
    QString errorDescription() const { return m_value ? QString() : m_value.error().description(); }

    bool operator==(const OperationPlanSaveResult &) const = default;

private:
    Value m_value;
};

Q_DECLARE_METATYPE(OperationPlanSaveResult)
