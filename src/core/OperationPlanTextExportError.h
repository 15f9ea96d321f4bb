#pragma once

#include <QString>

// Why a plan cannot be exported as text: it breaks the order, first-item or byte-total rule that
// every frozen plan keeps. The screens show description() as the export's failure message. Equal
// when the case and its item are equal. Plain value, any thread.
struct OperationPlanTextExportError
{
    enum class Kind
    {
        invalidItemOrder,
        emptyPlan,
        invalidUninstallApplicationOrder,
        capacityMismatch,
    };

    static OperationPlanTextExportError invalidItemOrder(const QString &itemID);
    static OperationPlanTextExportError emptyPlan();
    static OperationPlanTextExportError invalidUninstallApplicationOrder();
    static OperationPlanTextExportError capacityMismatch();

    // The translated Chinese sentence, with the item identifier of invalidItemOrder.
    QString description() const;

    Kind kind = Kind::emptyPlan;
    // invalidItemOrder
    QString itemID;

    bool operator==(const OperationPlanTextExportError &) const = default;
};
