#pragma once

#include "CodeSignatureReading.h"

// This system has no code signing for application bundles: every bundle's signature is reported as
// not checkable. No state; any thread.
class SystemCodeSignatureReader final : public CodeSignatureReading
{
public:
    std::optional<StaticCodeAnswers> read(const QString &bundlePath) const override;
};
