/*
 * Gives each signature verdict its display word through Qt's translation lookup.
 */
#include "ApplicationSignatureState.h"

#include <QCoreApplication>

namespace ApplicationSignatureStates {

QString localizedName(ApplicationSignatureState value)
{
    // Each literal matches its StoredWords entry; the stored word stays fixed while the shown one
    // follows the installed translation, so never store this result.
    switch (value) {
    case ApplicationSignatureState::valid:
        return QCoreApplication::translate("ApplicationSignatureState", "签名有效");
    case ApplicationSignatureState::unsigned_:
        return QCoreApplication::translate("ApplicationSignatureState", "未签名");
    case ApplicationSignatureState::invalid:
        return QCoreApplication::translate("ApplicationSignatureState", "签名异常");
    case ApplicationSignatureState::unavailable:
        return QCoreApplication::translate("ApplicationSignatureState", "无法读取");
    }
    return storedForm(value);
}

} // namespace ApplicationSignatureStates
