#pragma once

#include <QString>

// Why a screen will not export its plan yet, found before anything is frozen: the scan has not
// completed, a cleanup or uninstall is running, the ignore list is not operational, or nothing is
// selected. The screens show description() as the export's failure message. Plain value, any
// thread.
struct OperationPlanExportPreparationError
{
    enum class Kind
    {
        scanNotCompleted,
        executionInProgress,
        ignoreListUnavailable,
        noEligibleSelection,
    };

    static OperationPlanExportPreparationError scanNotCompleted() { return {Kind::scanNotCompleted}; }
    static OperationPlanExportPreparationError executionInProgress() { return {Kind::executionInProgress}; }
    static OperationPlanExportPreparationError ignoreListUnavailable()
    {
        return {Kind::ignoreListUnavailable};
    }
    static OperationPlanExportPreparationError noEligibleSelection() { return {Kind::noEligibleSelection}; }

    // The translated Chinese sentence.
    QString description() const;

    Kind kind = Kind::noEligibleSelection;

    bool operator==(const OperationPlanExportPreparationError &) const = default;
};
