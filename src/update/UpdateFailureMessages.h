#pragma once

#include "UpdateInstallError.h"
#include "UpdateNetworkError.h"
#include "UpdatePackageGuardError.h"
#include "UpdateRejection.h"

#include <QString>

// The one Simplified Chinese sentence the user sees for each failure of the updater, made from the
// failure value alone (and the locale used for the string lookup): the update flow shows it after
// the stage label and writes it as the rollback log's reason. Pure functions, any thread.
namespace UpdateFailureMessages {

QString describe(const UpdateNetworkError &error);
QString describe(const UpdateRejection &rejection);
QString describe(const UpdateInstallError &error);

// The untranslated technical form of a guard refusal: the case identifier, then its payload in
// parentheses ("teamMismatch(expected: \"A\", actual: \"B\")"). Texts are quoted with a backslash
// before every quote and backslash; control characters are written as escapes so that the form
// always stays on one line.
QString technicalForm(const UpdatePackageGuardError &error);

} // namespace UpdateFailureMessages
