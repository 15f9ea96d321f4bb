/*
 * Only the text after the last dot counts, so "a.tar.gz" gives "gz".
 */
#include "PathExtension.h"

namespace PathExtension {

QString of(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1)
        return {};
    return name.mid(dot + 1).toString();
}

} // namespace PathExtension
