/*
 * Resolves the open bundle folder to its path and scans the numeric entries of /proc until one
 * executable lies below it.
 */
#include "SystemRunningApplicationChecker.h"

#include "DescriptorPath.h"
#include "ProcessExecutable.h"

#include <QDir>

namespace {

bool hasProcessInside(const QByteArray &canonicalFolder)
{
    // The closing slash keeps "/opt/App" from matching "/opt/App2/run".
    const QByteArray prefix = canonicalFolder.endsWith('/') ? canonicalFolder : canonicalFolder + '/';
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isNumber = false;
        const pid_t pid = pid_t(entry.toInt(&isNumber));
        if (!isNumber)
            continue;
        // A process that ends during the scan has no path to read and is passed over.
        const std::optional<QByteArray> executable = ProcessExecutable::pathOf(pid);
        if (executable && executable->startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

bool SystemRunningApplicationChecker::isRunning(int bundleDirectory, const QString &, const QString &) const
{
    const auto folder = DescriptorPath::of(bundleDirectory);
    // A folder whose path cannot be read counts as not running.
    return folder && hasProcessInside(*folder);
}
