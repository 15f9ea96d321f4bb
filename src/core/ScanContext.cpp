/*
 * Starts scan runs, giving each a random identifier and the fixed rule version.
 */
#include "ScanContext.h"

QString ScanContext::fixedRulesVersion()
{
    return QStringLiteral("fixed-rules-1");
}

ScanContext ScanContext::begin(const QDateTime &startedAt)
{
    return {QUuid::createUuid(), startedAt, fixedRulesVersion()};
}
