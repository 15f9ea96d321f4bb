#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <expected>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Reads the members of one JSON object strictly, for documents whose readers must refuse anything
// that is not exactly what was written: a required member must be present with its JSON type; an
// optional member may be absent or null. Extra members are ignored.
//
// The first failure is kept (where it happened and what was wrong, in the user's language) and
// shared by every reader made from the same root, so a decoder reads field after field and looks at
// failure() once at the end; after a failure every read returns an empty value.
//
//     JsonObjectReader reader(json, {});
//     entry.id = reader.uuid("id");
//     entry.summary = Summary::fromJson(reader.object("summary"));
//     if (reader.failure()) ...
//
// Not thread-safe; used by one decoder on one thread.
class JsonObjectReader
{
public:
    // `path` names the object in failure texts ("entries[3].summary"); empty for the document.
    JsonObjectReader(const nlohmann::json &json, const QString &path);

    const std::optional<QString> &failure() const { return m_failure->text; }
    bool failed() const { return m_failure->text.has_value(); }
    const QString &path() const { return m_path; }

    QString string(const char *key);
    std::optional<QString> optionalString(const char *key);
    QStringList stringList(const char *key);
    bool boolean(const char *key);
    // A whole number in the signed 64-bit range; one written with a zero fraction (1.0) counts up to
    // 2^53, where doubles stop being exact.
    qint64 integer(const char *key);
    std::optional<qint64> optionalInteger(const char *key);
    // Any JSON number, as a double.
    double number(const char *key);
    // A whole number in the unsigned 64-bit range, kept exactly.
    quint64 unsignedInteger(const char *key);
    // An upper- or lower-case 8-4-4-4-12 UUID string.
    QUuid uuid(const char *key);
    std::optional<QUuid> optionalUuid(const char *key);
    // A number of seconds since 2001-01-01T00:00:00Z, with fraction.
    QDateTime referenceDate(const char *key);
    std::optional<QDateTime> optionalReferenceDate(const char *key);
    // An ISO 8601 internet date-time string with whole seconds.
    QDateTime iso8601Date(const char *key);

    // A member that is itself an object.
    JsonObjectReader object(const char *key);
    // Absent or null gives nothing without a failure.
    std::optional<JsonObjectReader> optionalObject(const char *key);

    // A member that is an array of objects, each read by `read(JsonObjectReader &)`; empty after a
    // failure.
    template <typename Read> auto objectList(const char *key, Read read)
    {
        using Element = std::invoke_result_t<Read &, JsonObjectReader &>;
        QList<Element> elements;
        const nlohmann::json *array = arrayMember(key);
        if (!array)
            return elements;
        for (std::size_t index = 0; index < array->size(); ++index) {
            JsonObjectReader element = elementAt(*array, key, index);
            Element value = read(element);
            if (failed())
                return QList<Element>();
            elements.append(std::move(value));
        }
        return elements;
    }

    // Records a failure of the caller's own rule (an unknown stored word, say) at `key`, unless an
    // earlier failure is kept already.
    void rejectValue(const char *key, const QString &value);

    // The format version of a whole document, the integer member `key` of its top object, read
    // alone before the rest so that a document of another version is recognised whatever the shape
    // of the rest; or why it cannot be read.
    static std::expected<qint64, QString> versionOf(const nlohmann::json &document, const char *key);

    // A whole document that is one array of objects, each read by `read`: the elements in order, or
    // the first failure.
    template <typename Read> static auto arrayDocument(const nlohmann::json &json, Read read)
    {
        using Element = std::invoke_result_t<Read &, JsonObjectReader &>;
        auto failure = std::make_shared<Failure>();
        QList<Element> elements;
        if (!json.is_array()) {
            failure->text = notAnArray();
            return std::make_pair(QList<Element>(), failure->text);
        }
        for (std::size_t index = 0; index < json.size(); ++index) {
            JsonObjectReader element(json[index], indexPath({}, index), failure);
            Element value = read(element);
            if (failure->text)
                return std::make_pair(QList<Element>(), failure->text);
            elements.append(std::move(value));
        }
        return std::make_pair(std::move(elements), failure->text);
    }

private:
    struct Failure
    {
        std::optional<QString> text;
    };

    JsonObjectReader(const nlohmann::json &json, QString path, std::shared_ptr<Failure> failure);

    QString keyPath(const char *key) const;
    void fail(const QString &text);
    void missing(const char *key);
    void wrongType(const char *key, const QString &expected);
    // The member, or nullptr (after a failure for a missing key).
    const nlohmann::json *required(const char *key);
    // The member, or nullptr when absent or null.
    const nlohmann::json *present(const char *key);
    const nlohmann::json *arrayMember(const char *key);
    JsonObjectReader elementAt(const nlohmann::json &array, const char *key, std::size_t index);
    static QString indexPath(const QString &arrayPath, std::size_t index);
    static QString notAnArray();
    std::optional<QUuid> uuidOf(const char *key, const nlohmann::json &value);
    std::optional<QDateTime> referenceDateOf(const char *key, const nlohmann::json &value);

    const nlohmann::json *m_json;
    QString m_path;
    std::shared_ptr<Failure> m_failure;
};
