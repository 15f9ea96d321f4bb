#pragma once

#include <QString>

// The one lexical form in which paths are compared: "." and ".." components resolved without
// touching the disk, repeated slashes collapsed, no trailing slash (except "/" itself), symbolic
// links left unresolved. Pure functions, thread-safe.
namespace StandardizedPath {

QString of(const QString &path);

// A path is absolute when it begins with "/".
bool isAbsolute(const QString &path);

// True when `path` is `root` or lies below it, comparing standardised components exactly
// (canonically equivalent forms are equal).
bool isSameOrInside(const QString &path, const QString &root);

} // namespace StandardizedPath
