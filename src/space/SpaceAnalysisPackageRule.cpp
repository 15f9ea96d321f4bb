/*
 * Decides from a folder's name alone whether its extension is in a fixed set.
 */
#include "SpaceAnalysisPackageRule.h"

#include "PathExtension.h"

#include <QSet>
#include <QString>

namespace {

const QSet<QString> &spacePackageExtensions()
{
    // The lookup lowers the extension and compares exactly, so an entry added here must be in
    // lower case or it will never match.
    static const QSet<QString> extensions{
        QStringLiteral("app"),      QStringLiteral("appex"),       QStringLiteral("bundle"),
        QStringLiteral("framework"), QStringLiteral("plugin"),     QStringLiteral("prefpane"),
        QStringLiteral("qlgenerator"), QStringLiteral("xpc"),
    };
    return extensions;
}

} // namespace

namespace SpaceAnalysisPackageRule {

bool isPackageName(QByteArrayView name)
{
    // Most folder names hold no dot; they are settled without decoding.
    if (!name.contains('.'))
        return false;
    return spacePackageExtensions().contains(PathExtension::of(QString::fromUtf8(name)).toLower());
}

} // namespace SpaceAnalysisPackageRule
