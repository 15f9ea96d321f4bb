/*
 * Flattens a folder into a map from relative path to one line of text, so two trees can be checked
 * for equality by comparing maps. A single recursive walk fills it, and each value starts with the
 * entry's kind.
 */
#include "BundleTreeSnapshot.h"

#include "UpdateVerifier.h"

#include <QFile>

#include <filesystem>

QMap<QString, QString> bundleTreeSnapshot(const QString &folder)
{
    namespace fs = std::filesystem;
    QMap<QString, QString> items;
    std::error_code error;
    const fs::path base(QFile::encodeName(folder).toStdString());
    for (auto it = fs::recursive_directory_iterator(base, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Describes the entry itself, so a link to a folder is recorded as a link.
        const fs::file_status status = it->symlink_status();
        const QString relative = QString::fromStdString(fs::relative(it->path(), base).string());
        // Base 8, so mode 0755 reads as "755".
        const QString permissions = QString::number(int(status.permissions()), 8);
        if (fs::is_symlink(status)) {
            items.insert(relative, QStringLiteral("link ") +
                                       QString::fromStdString(fs::read_symlink(it->path()).string()));
        } else if (fs::is_directory(status)) {
            items.insert(relative, QStringLiteral("folder ") + permissions);
        } else {
            const QString path = QString::fromStdString(it->path().string());
            // A file whose hash has no value still gets an entry, with "?" in its place.
            items.insert(relative,
                         QStringLiteral("file %1 %2")
                             .arg(permissions, UpdateVerifier::sha256(path).value_or(QStringLiteral("?"))));
        }
    }
    return items;
}
