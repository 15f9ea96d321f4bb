/*
 * Gives an entry kind its display title through the translation lookup. The titles are repeated as
 * literals because Qt's lupdate collects only literal strings; they must match the stored words in
 * the header.
 */
#include "SpaceAnalysisEntryKind.h"

#include <QCoreApplication>

namespace SpaceAnalysisEntryKinds {

QString localizedTitle(SpaceAnalysisEntryKind kind)
{
    switch (kind) {
    case SpaceAnalysisEntryKind::regularFile:
        return QCoreApplication::translate("SpaceAnalysisEntryKind", "文件");
    case SpaceAnalysisEntryKind::directory:
        return QCoreApplication::translate("SpaceAnalysisEntryKind", "目录");
    case SpaceAnalysisEntryKind::package:
        return QCoreApplication::translate("SpaceAnalysisEntryKind", "包");
    case SpaceAnalysisEntryKind::symbolicLink:
        return QCoreApplication::translate("SpaceAnalysisEntryKind", "符号链接");
    case SpaceAnalysisEntryKind::other:
        return QCoreApplication::translate("SpaceAnalysisEntryKind", "其他");
    }
    // Reached only by a value outside the enumeration.
    return storedForm(kind);
}

} // namespace SpaceAnalysisEntryKinds
