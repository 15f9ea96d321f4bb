#pragma once

#include <QMap>
#include <QString>

// What a folder holds, for comparing two bundles byte for byte: every path below `folder` with its
// kind, its permissions and, for a file, the SHA-256 of its contents; links are recorded with their
// target and never followed. Any thread.
QMap<QString, QString> bundleTreeSnapshot(const QString &folder);
