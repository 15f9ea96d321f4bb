#pragma once

#include "StoredWords.h"

// The verdict of an application's code-signature check. The stored form is the Chinese word.
enum class ApplicationSignatureState
{
    valid,
    unsigned_,
    invalid,
    unavailable
};

template <> struct StoredWords<ApplicationSignatureState>
{
    static constexpr StoredWord<ApplicationSignatureState> table[]{
        {ApplicationSignatureState::valid, u"签名有效"},
        {ApplicationSignatureState::unsigned_, u"未签名"},
        {ApplicationSignatureState::invalid, u"签名异常"},
        {ApplicationSignatureState::unavailable, u"无法读取"},
    };
};

namespace ApplicationSignatureStates {

// The stored word passed through the translation lookup; the stored word itself is never translated.
QString localizedName(ApplicationSignatureState value);

} // namespace ApplicationSignatureStates
