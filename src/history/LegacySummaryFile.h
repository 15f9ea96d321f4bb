#pragma once

#include "HistoryLogging.h"
#include "OperationHistoryFileAccessing.h"
#include "OperationHistoryJson.h"
#include "StrictJsonParser.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <expected>

// The older summary files, "cleanup-history.json" and "uninstall-history.json": a JSON array of
// summary entries (CleanupHistoryEntry or UninstallHistoryEntry), newest first, ISO 8601 dates,
// pretty-printed with sorted keys. Runs on the calling store's worker.
namespace LegacySummaryFile {

// The entries, or why the file cannot be read or decoded (SystemErrorText's clause or the reader's text).
template <typename Entry>
std::expected<QList<Entry>, QString> read(const QString &path, const OperationHistoryFileAccessing &files)
{
    const std::expected<QByteArray, SystemError> bytes = files.readData(path);
    if (!bytes)
        return std::unexpected(bytes.error().loggedTo(lcHistory(), "Reading an older history file failed").description);
    const std::expected<nlohmann::json, QString> json = StrictJsonParser::parse(*bytes);
    if (!json)
        return std::unexpected(json.error());
    return Entry::listFromJson(*json);
}

template <typename Entry> QByteArray encoded(const QList<Entry> &entries)
{
    const std::string text =
        Entry::listToJson(entries).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace LegacySummaryFile
