/*
 * Turns members of a JSON object into Qt values and checks the type of each on the way. The typed
 * readers look a member up through required() or present(), which give a pointer into the caller's
 * document or nullptr, and then convert it or record a failure. Readers for nested objects and
 * array elements join the failure record of their parent, so a failure deep inside stops the outer
 * reads too. Readers hold plain pointers into the JSON, so the document must outlive them.
 */
#include "JsonObjectReader.h"

#include "StoredDate.h"
#include "UuidText.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace {

using Json = nlohmann::json;

// Lives until the program ends, so a reader may keep pointing at it when there is no usable
// object.
const Json &nullJson()
{
    static const Json value;
    return value;
}

// Beyond about 300,000 years either side of 2001 no date converts reliably.
constexpr double largestDateSeconds = 1e13;
// 2^53: every whole number up to it has its own double.
constexpr double largestExactDouble = 9007199254740992.0;

} // namespace

// Starts a fresh failure record; the private constructor joins an existing one.
JsonObjectReader::JsonObjectReader(const nlohmann::json &json, const QString &path)
    : JsonObjectReader(json, path, std::make_shared<Failure>())
{
}

std::expected<qint64, QString> JsonObjectReader::versionOf(const nlohmann::json &document, const char *key)
{
    JsonObjectReader reader(document, {});
    const qint64 version = reader.integer(key);
    // integer() returns 0 on failure, which could pass for a real version, so the failure is
    // tested before the number is used. A document that is not an object has already failed in the
    // constructor and leaves here as well.
    if (reader.failure())
        return std::unexpected(*reader.failure());
    return version;
}

JsonObjectReader::JsonObjectReader(const nlohmann::json &json, QString path, std::shared_ptr<Failure> failure)
    : m_json(&json), m_path(std::move(path)), m_failure(std::move(failure))
{
    // Anything but an object is a failure, and the reader then points at the null value. The text
    // names the path, or the word for the whole document when the path is empty.
    if (!m_json->is_object()) {
        const QString where =
            m_path.isEmpty() ? QCoreApplication::translate("JsonObjectReader", "文档") : m_path;
        fail(QCoreApplication::translate("JsonObjectReader", "“%1”应为%2").arg(where, QCoreApplication::translate("JsonObjectReader", "对象")));
        m_json = &nullJson();
    }
}

// Path "entries[3]" and key "summary" give "entries[3].summary"; with an empty path the key stands
// alone.
QString JsonObjectReader::keyPath(const char *key) const
{
    const QString name = QString::fromUtf8(key);
    return m_path.isEmpty() ? name : m_path + u'.' + name;
}

// An empty array path gives "[3]", the form for elements of a document that is itself an array.
QString JsonObjectReader::indexPath(const QString &arrayPath, std::size_t index)
{
    return arrayPath + u'[' + QString::number(qulonglong(index)) + u']';
}

QString JsonObjectReader::notAnArray()
{
    return QCoreApplication::translate("JsonObjectReader", "“%1”应为%2")
        .arg(QCoreApplication::translate("JsonObjectReader", "文档"), QCoreApplication::translate("JsonObjectReader", "数组"));
}

void JsonObjectReader::fail(const QString &text)
{
    // Keeping the first text matters when a child reader is built over the null value: its
    // complaint about not being an object must not replace the reason already recorded.
    if (!m_failure->text)
        m_failure->text = text;
}

void JsonObjectReader::missing(const char *key)
{
    fail(QCoreApplication::translate("JsonObjectReader", "缺少“%1”").arg(keyPath(key)));
}

void JsonObjectReader::wrongType(const char *key, const QString &expected)
{
    fail(QCoreApplication::translate("JsonObjectReader", "“%1”应为%2").arg(keyPath(key), expected));
}

void JsonObjectReader::rejectValue(const char *key, const QString &value)
{
    fail(QCoreApplication::translate("JsonObjectReader", "“%1”的值“%2”无法识别").arg(keyPath(key), value));
}

// A member that is present but null is returned like any other, so the caller's type check refuses
// it.
const nlohmann::json *JsonObjectReader::required(const char *key)
{
    if (failed())
        return nullptr;
    const auto found = m_json->find(key);
    if (found == m_json->end()) {
        missing(key);
        return nullptr;
    }
    return &*found;
}

const nlohmann::json *JsonObjectReader::present(const char *key)
{
    if (failed())
        return nullptr;
    // Absent and null both give nullptr without a failure, and so does any read after an earlier
    // failure. Callers that must tell these apart have to ask failed().
    const auto found = m_json->find(key);
    if (found == m_json->end() || found->is_null())
        return nullptr;
    return &*found;
}

QString JsonObjectReader::string(const char *key)
{
    const Json *value = required(key);
    if (!value)
        return {};
    if (!value->is_string()) {
        wrongType(key, QCoreApplication::translate("JsonObjectReader", "字符串"));
        return {};
    }
    return QString::fromStdString(value->get<std::string>());
}

std::optional<QString> JsonObjectReader::optionalString(const char *key)
{
    const Json *value = present(key);
    if (!value)
        return std::nullopt;
    if (!value->is_string()) {
        wrongType(key, QCoreApplication::translate("JsonObjectReader", "字符串"));
        return std::nullopt;
    }
    return QString::fromStdString(value->get<std::string>());
}

QStringList JsonObjectReader::stringList(const char *key)
{
    const Json *value = arrayMember(key);
    if (!value)
        return {};
    QStringList strings;
    // One element that is not a string rejects the whole list, and the strings gathered before it
    // are dropped.
    for (const Json &element : *value) {
        if (!element.is_string()) {
            wrongType(key, QCoreApplication::translate("JsonObjectReader", "字符串数组"));
            return {};
        }
        strings.append(QString::fromStdString(element.get<std::string>()));
    }
    return strings;
}

bool JsonObjectReader::boolean(const char *key)
{
    const Json *value = required(key);
    if (!value)
        return false;
    if (!value->is_boolean()) {
        wrongType(key, QCoreApplication::translate("JsonObjectReader", "布尔值"));
        return false;
    }
    return value->get<bool>();
}

qint64 JsonObjectReader::integer(const char *key)
{
    const Json *value = required(key);
    if (!value)
        return 0;
    // The parser keeps every non-negative whole number as unsigned.
    if (value->is_number_unsigned()) {
        const quint64 number = value->get<quint64>();
        // 9223372036854775807 is taken; 9223372036854775808 does not fit qint64 and falls through
        // to the type failure below.
        if (number <= quint64(std::numeric_limits<qint64>::max()))
            return qint64(number);
    } else if (value->is_number_integer()) {
        return value->get<qint64>();
    } else if (value->is_number_float()) {
        // Writers that keep every number as a double write whole numbers as 1.0; beyond 2^53 a
        // double no longer tells one whole number from the next, so such a value is not taken as one.
        const double number = value->get<double>();
        // 3.0 is taken as 3, while 3.5 differs from its truncation and fails. The size limit also
        // keeps the cast well inside the qint64 range.
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) <= largestExactDouble)
            return qint64(number);
    }
    wrongType(key, QCoreApplication::translate("JsonObjectReader", "整数"));
    return 0;
}

double JsonObjectReader::number(const char *key)
{
    const Json *value = required(key);
    if (!value)
        return 0;
    if (value->is_number())
        return value->get<double>();
    wrongType(key, QCoreApplication::translate("JsonObjectReader", "数字"));
    return 0;
}

std::optional<qint64> JsonObjectReader::optionalInteger(const char *key)
{
    if (!present(key))
        return std::nullopt;
    // Looks the member up a second time to reuse the whole-number rules. A returned 0 may be a
    // stored 0 or a failure, so failed() decides between them.
    const qint64 number = integer(key);
    if (failed())
        return std::nullopt;
    return number;
}

quint64 JsonObjectReader::unsignedInteger(const char *key)
{
    const Json *value = required(key);
    if (!value)
        return 0;
    // Stricter than integer(): 1.0 is held as a double and refused here, and so is -1.
    if (!value->is_number_unsigned()) {
        wrongType(key, QCoreApplication::translate("JsonObjectReader", "非负整数"));
        return 0;
    }
    return value->get<quint64>();
}

// Shared by the required and optional readers. A value that is not a string fails by type; a
// string that does not parse fails by value, with the text quoted.
std::optional<QUuid> JsonObjectReader::uuidOf(const char *key, const nlohmann::json &value)
{
    if (!value.is_string()) {
        wrongType(key, QCoreApplication::translate("JsonObjectReader", "UUID 字符串"));
        return std::nullopt;
    }
    const QString text = QString::fromStdString(value.get<std::string>());
    const std::optional<QUuid> uuid = UuidText::parse(text);
    if (!uuid)
        rejectValue(key, text);
    return uuid;
}

QUuid JsonObjectReader::uuid(const char *key)
{
    const Json *value = required(key);
    if (!value)
        return {};
    // The null UUID only fills the return value; the failure is already recorded by then.
    return uuidOf(key, *value).value_or(QUuid());
}

std::optional<QUuid> JsonObjectReader::optionalUuid(const char *key)
{
    const Json *value = present(key);
    if (!value)
        return std::nullopt;
    return uuidOf(key, *value);
}

std::optional<QDateTime> JsonObjectReader::referenceDateOf(const char *key, const nlohmann::json &value)
{
    if (!value.is_number()) {
        wrongType(key, QCoreApplication::translate("JsonObjectReader", "数字"));
        return std::nullopt;
    }
    const double seconds = value.get<double>();
    // Written as a negated "less than" so that NaN, which compares false with everything, is
    // refused too. The limit itself is also refused.
    if (!(std::fabs(seconds) < largestDateSeconds)) {
        rejectValue(key, QString::number(seconds));
        return std::nullopt;
    }
    return StoredDate::fromReferenceSeconds(seconds);
}

QDateTime JsonObjectReader::referenceDate(const char *key)
{
    const Json *value = required(key);
    if (!value)
        return {};
    return referenceDateOf(key, *value).value_or(QDateTime());
}

std::optional<QDateTime> JsonObjectReader::optionalReferenceDate(const char *key)
{
    const Json *value = present(key);
    if (!value)
        return std::nullopt;
    return referenceDateOf(key, *value);
}

QDateTime JsonObjectReader::iso8601Date(const char *key)
{
    const QString text = string(key);
    // Also stops when the failure came from an earlier read; the text is empty then and must not
    // be parsed as a date.
    if (failed())
        return {};
    const std::optional<QDateTime> date = StoredDate::fromIso8601(text);
    if (!date) {
        rejectValue(key, text);
        return {};
    }
    return *date;
}

JsonObjectReader JsonObjectReader::object(const char *key)
{
    const Json *value = required(key);
    // With the member missing, the child gets the null value and fails at once, but the record
    // keeps the "missing" text from required(). The caller can go on reading from the child and
    // gets empty values.
    return JsonObjectReader(value ? *value : nullJson(), keyPath(key), m_failure);
}

std::optional<JsonObjectReader> JsonObjectReader::optionalObject(const char *key)
{
    const Json *value = present(key);
    if (!value)
        return std::nullopt;
    return JsonObjectReader(*value, keyPath(key), m_failure);
}

const nlohmann::json *JsonObjectReader::arrayMember(const char *key)
{
    const Json *value = required(key);
    if (!value)
        return nullptr;
    // The element types are not looked at here; stringList() checks its own, and object elements
    // are checked when a reader is built on them.
    if (!value->is_array()) {
        wrongType(key, QCoreApplication::translate("JsonObjectReader", "数组"));
        return nullptr;
    }
    return value;
}

JsonObjectReader JsonObjectReader::elementAt(const nlohmann::json &array, const char *key, std::size_t index)
{
    // The index must be below the array's size, because operator[] on a const array does not check
    // it.
    return JsonObjectReader(array[index], indexPath(keyPath(key), index), m_failure);
}
