#pragma once

#include <QString>

// Why the older uninstall summary file could not take a new entry: it exists but cannot be read or
// decoded (and is kept as it is, since writing would lose its entries), or the new file could not be
// written (folder, encoding or write). `detail` is the system's or the reader's own text.
struct UninstallHistoryStoreError
{
    enum class Kind
    {
        damagedFile,
        notWritten,
    };

    Kind kind = Kind::notWritten;
    QString detail;

    QString description() const;

    bool operator==(const UninstallHistoryStoreError &) const = default;
};
