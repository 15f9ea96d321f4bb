/*
 * Answers nothing for every path, without looking at the bundle.
 */
#include "SystemCodeSignatureReader.h"

std::optional<StaticCodeAnswers> SystemCodeSignatureReader::read(const QString &) const
{
    return std::nullopt;
}
