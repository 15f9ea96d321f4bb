/*
 * Normalises paths as text and compares them in that form. isSameOrInside passes both sides
 * through of and then through canonical text, so spelling differences are gone before the prefix
 * test.
 */
#include "StandardizedPath.h"

#include "CanonicalText.h"

#include <QStringList>

namespace StandardizedPath {

QString of(const QString &path)
{
    if (path.isEmpty())
        return path;
    const bool absolute = isAbsolute(path);
    QStringList parts;
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..") {
            // A ".." cancels a preceding name but not another "..": "a/../../b" becomes "../b",
            // while "/a/../../b" becomes "/b".
            if (!parts.isEmpty() && parts.last() != u"..")
                parts.removeLast();
            else if (!absolute)
                parts.append(part);
            // ".." above the root stays at the root.
            continue;
        }
        parts.append(part);
    }
    const QString joined = parts.join(u'/');
    if (absolute)
        return u'/' + joined;
    return joined.isEmpty() ? QStringLiteral(".") : joined;
}

bool isAbsolute(const QString &path)
{
    return path.startsWith(u'/');
}

bool isSameOrInside(const QString &path, const QString &root)
{
    const QString p = CanonicalText::canonical(of(path));
    const QString r = CanonicalText::canonical(of(root));
    if (p == r)
        return true;
    // The root already ends in the slash that the test below looks for after the prefix, so it
    // needs its own case.
    if (r == u"/")
        return isAbsolute(p);
    // The slash check stops a match inside a name: "/a/bc" is not inside "/a/b", but "/a/b/c" is.
    return p.size() > r.size() && p.startsWith(r) && p.at(r.size()) == u'/';
}

} // namespace StandardizedPath
