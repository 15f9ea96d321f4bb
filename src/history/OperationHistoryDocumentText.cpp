/*
 * Builds the history document as fragments of text instead of one JSON tree: a record is printed
 * alone and shifted to its depth, the other members are printed into a head and a tail, and
 * separators go between the records. The layout is shared only through the string literals here,
 * so indent, separator and frame must change together or the bytes stop matching a whole dump.
 */
#include "OperationHistoryDocumentText.h"

#include "OperationHistoryJson.h"

namespace OperationHistoryDocumentText {

namespace {

// How the document is printed; no other output option is set.
std::string printed(const nlohmann::json &value)
{
    return value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

constexpr QByteArrayView entryIndent = "    ";
constexpr QByteArrayView entrySeparator = ",\n    ";

} // namespace

QByteArray entryText(const nlohmann::json &record)
{
    const std::string alone = printed(record);
    QByteArray text;
    text.reserve(qsizetype(alone.size() + alone.size() / 8));
    std::size_t from = 0;
    for (std::size_t lineEnd; (lineEnd = alone.find('\n', from)) != std::string::npos; from = lineEnd + 1) {
        text.append(alone.data() + from, qsizetype(lineEnd + 1 - from));
        text.append(entryIndent);
    }
    text.append(alone.data() + from, qsizetype(alone.size() - from));
    return text;
}

Frame frame(qint64 schemaVersion, qint64 legacyMigrationVersion, const QStringList &migrationNotes,
            bool hasEntries)
{
    // The members after "entries" in key order, printed as the whole document prints them.
    nlohmann::json rest = nlohmann::json::object();
    rest["legacyMigrationVersion"] = legacyMigrationVersion;
    rest["migrationNotes"] = OperationHistoryJson::textList(migrationNotes);
    rest["schemaVersion"] = schemaVersion;
    // An object with members prints a brace and a line break first; cutting these 2 characters
    // leaves the members at their final indentation, ready to follow the entries.
    const std::string members = printed(rest).substr(2);
    const QByteArray after = QByteArray(members.data(), qsizetype(members.size())) + '\n';
    // An empty array prints as [] on one line, so the head is then the whole document; hasEntries
    // must agree with the texts later given to pieces.
    if (!hasEntries)
        return {"{\n  \"entries\": [],\n" + after, {}};
    return {"{\n  \"entries\": [\n" + entryIndent.toByteArray(), "\n  ],\n" + after};
}

QList<QByteArrayView> pieces(const Frame &frame, const QList<QByteArray> &entryTexts)
{
    QList<QByteArrayView> views;
    // With 3 records: head, 3 texts, 2 separators and tail, so 7 views.
    views.reserve(entryTexts.size() * 2 + 1);
    views.append(frame.head);
    for (qsizetype index = 0; index < entryTexts.size(); ++index) {
        if (index > 0)
            views.append(entrySeparator);
        views.append(entryTexts[index]);
    }
    views.append(frame.tail);
    return views;
}

} // namespace OperationHistoryDocumentText
