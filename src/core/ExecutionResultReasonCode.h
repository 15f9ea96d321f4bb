/*
 * Pairs each outcome an executor can report with the fixed word that stands for it outside the
 * program. The enumeration is what code switches on and compares; the StoredWords specialisation
 * below it holds one row per enumerator, in the same order. The two must be changed together,
 * since a new enumerator gets no word until a row is added for it.
 */
#pragma once

#include "StoredWords.h"

// The stable result codes of the "execution." family that an executor reports per plan item, and
// that receipts and the history keep: moved to the Trash, move failures, skips by the last re-check,
// an unclassified outcome, the user's stop and items not executed.
enum class ExecutionResultReasonCode
{
    // The only code here for an item that really was moved; its word has no middle group such as
    // "move", "skip" or "notExecuted".
    movedToTrash,
    movePermissionDenied,
    moveSystemFailure,
    pathOutsideAllowedRoot,
    pathChanged,
    symbolicLinkDetected,
    fileTypeChanged,
    identityChanged,
    metadataChanged,
    validationPermissionDenied,
    bundleIdentifierInvalid,
    bundleIdentifierChanged,
    applicationStillRunning,
    residueRuleMismatch,
    unknownExecutorResult,
    userCancelledAtBoundary,
    notExecutedAfterUserCancellation,
    notExecutedAfterApplicationFailure,
    uninstallApplicationMissing,
};

// Enumerator names and words are independent: renaming an enumerator leaves its word as it was,
// while editing a word makes it differ from those already kept in receipts and the history.
template <> struct StoredWords<ExecutionResultReasonCode>
{
    // The middle part of a word gives the stage, which the enumerator's name may not show. A
    // permission problem during the check is "execution.skip.validationPermissionDenied", while
    // one during the move itself is "execution.move.permissionDenied".
    static constexpr StoredWord<ExecutionResultReasonCode> table[]{
        {ExecutionResultReasonCode::movedToTrash, u"execution.movedToTrash"},
        {ExecutionResultReasonCode::movePermissionDenied, u"execution.move.permissionDenied"},
        {ExecutionResultReasonCode::moveSystemFailure, u"execution.move.systemFailure"},
        {ExecutionResultReasonCode::pathOutsideAllowedRoot, u"execution.skip.pathOutsideAllowedRoot"},
        {ExecutionResultReasonCode::pathChanged, u"execution.skip.pathChanged"},
        {ExecutionResultReasonCode::symbolicLinkDetected, u"execution.skip.symbolicLinkDetected"},
        {ExecutionResultReasonCode::fileTypeChanged, u"execution.skip.fileTypeChanged"},
        {ExecutionResultReasonCode::identityChanged, u"execution.skip.identityChanged"},
        {ExecutionResultReasonCode::metadataChanged, u"execution.skip.metadataChanged"},
        {ExecutionResultReasonCode::validationPermissionDenied, u"execution.skip.validationPermissionDenied"},
        {ExecutionResultReasonCode::bundleIdentifierInvalid, u"execution.skip.bundleIdentifierInvalid"},
        {ExecutionResultReasonCode::bundleIdentifierChanged, u"execution.skip.bundleIdentifierChanged"},
        {ExecutionResultReasonCode::applicationStillRunning, u"execution.skip.applicationStillRunning"},
        {ExecutionResultReasonCode::residueRuleMismatch, u"execution.skip.residueRuleMismatch"},
        {ExecutionResultReasonCode::unknownExecutorResult, u"execution.unknown.executorResult"},
        {ExecutionResultReasonCode::userCancelledAtBoundary, u"execution.abort.userCancelledAtBoundary"},
        {ExecutionResultReasonCode::notExecutedAfterUserCancellation,
         u"execution.notExecuted.userCancellation"},
        {ExecutionResultReasonCode::notExecutedAfterApplicationFailure,
         u"execution.notExecuted.applicationFailure"},
        {ExecutionResultReasonCode::uninstallApplicationMissing, u"execution.notExecuted.applicationMissing"},
    };
};
