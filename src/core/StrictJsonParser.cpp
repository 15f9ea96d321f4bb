/*
 * Builds a JSON value from bytes through nlohmann's event interface, so that a document can be
 * refused at the very event that breaks a rule. parse() hands the builder to the parser, which
 * reports values, keys and container edges to it in document order; a callback that answers false
 * ends the parse. The builder keeps a stack of open containers and the slot of the last key read,
 * which together decide where a value lands. The first refusal's text becomes the error parse()
 * returns, and the half-built root is dropped.
 */
#include "StrictJsonParser.h"

#include <QCoreApplication>

#include <optional>
#include <string>
#include <vector>

namespace StrictJsonParser {

namespace {

using Json = nlohmann::json;

QString text(const char *source)
{
    return QCoreApplication::translate("StrictJsonParser", source);
}

// Builds the value as the parser reports it, the way nlohmann's own DOM builder does, and stops at
// the first thing it refuses.
class StrictDocumentBuilder
{
public:
    explicit StrictDocumentBuilder(Json &root) : m_root(root) {}

    const std::optional<QString> &failure() const { return m_failure; }

    bool null() { return addValue(Json(nullptr)); }
    bool boolean(bool value) { return addValue(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return addValue(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return addValue(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t &) { return addValue(Json(value)); }
    bool string(Json::string_t &value) { return addValue(Json(std::move(value))); }
    bool binary(Json::binary_t &) { return refuse(text("含有 JSON 不允许的二进制数据")); }

    bool start_object(std::size_t) { return openContainer(Json::object()); }
    bool start_array(std::size_t) { return openContainer(Json::array()); }
    bool end_object() { return closeContainer(); }
    bool end_array() { return closeContainer(); }

    // Reserves the member's slot at once, as null; the value event that follows fills it through
    // m_member. The repeat test has to come before object[name], which creates the key and would
    // make every name look repeated.
    bool key(Json::string_t &name)
    {
        Json &object = *m_open.back().value;
        if (object.contains(name))
            return refuse(QCoreApplication::translate("StrictJsonParser", "“%1”在同一对象中出现了两次")
                              .arg(pathWith(QString::fromStdString(name))));
        m_open.back().key = name;
        m_member = &object[name];
        return true;
    }

    bool parse_error(std::size_t position, const std::string &, const nlohmann::detail::exception &error)
    {
        // nlohmann reports a number beyond every type (1e400) as out_of_range 406.
        if (error.id == 406)
            return refuse(
                QCoreApplication::translate("StrictJsonParser", "第 %1 字节附近的数字超出可表示的范围")
                    .arg(qulonglong(position)));
        return refuse(QCoreApplication::translate("StrictJsonParser", "第 %1 字节附近不是有效的 JSON")
                          .arg(qulonglong(position)));
    }

private:
    struct OpenContainer
    {
        // Points into the tree under m_root. It stays valid because a container gets no new
        // element while one of its children is open, so an array cannot reallocate under a pointer
        // still in use.
        Json *value;
        // The key of the member being read, for an object; the next index, for an array.
        std::string key;
        std::size_t index = 0;
    };

    // Where the next value goes, as stored in the document.
    Json *place(Json value)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Json &container = *m_open.back().value;
        if (container.is_array()) {
            ++m_open.back().index;
            container.push_back(std::move(value));
            return &container.back();
        }
        *m_member = std::move(value);
        return m_member;
    }

    bool addValue(Json value)
    {
        place(std::move(value));
        return true;
    }

    bool openContainer(Json empty)
    {
        // The root container counts too: 64 may be open at once, and the 65th is refused before it
        // is placed.
        if (int(m_open.size()) >= maximumDepth)
            return refuse(
                QCoreApplication::translate("StrictJsonParser", "嵌套超过 %1 层").arg(maximumDepth));
        Json *container = place(std::move(empty));
        m_open.push_back({container, {}, 0});
        return true;
    }

    bool closeContainer()
    {
        m_open.pop_back();
        return true;
    }

    bool refuse(const QString &reason)
    {
        if (!m_failure)
            m_failure = reason;
        return false;
    }

    // The path of a member of the innermost object, as JsonObjectReader names it
    // ("entries[3].summary").
    QString pathWith(const QString &name) const
    {
        QString path;
        // Stops short of the innermost container, whose member is `name` itself. For a repeated
        // "summary" in the fourth element of "entries", level 0 gives "entries", level 1 has
        // already counted that element, so its index 4 gives "[3]", and the result is
        // "entries[3].summary".
        for (std::size_t level = 0; level + 1 < m_open.size(); ++level) {
            const OpenContainer &container = m_open[level];
            if (container.value->is_array()) {
                path += u'[' + QString::number(qulonglong(container.index - 1)) + u']';
            } else {
                if (!path.isEmpty())
                    path += u'.';
                path += QString::fromStdString(container.key);
            }
        }
        return path.isEmpty() ? name : path + u'.' + name;
    }

    Json &m_root;
    std::vector<OpenContainer> m_open;
    // Set by key() and used up by the next value. A nested object's keys may overwrite it, since
    // the outer slot was filled when that object opened.
    Json *m_member = nullptr;
    std::optional<QString> m_failure;
};

} // namespace

std::expected<nlohmann::json, QString> parse(QByteArrayView bytes)
{
    Json root;
    StrictDocumentBuilder builder(root);
    bool accepted = false;
    try {
        // The final true makes the parser refuse anything but white space after the value. Syntax
        // errors arrive through parse_error() and a false result, not as exceptions.
        accepted = Json::sax_parse(bytes.begin(), bytes.end(), &builder, Json::input_format_t::json, true);
    } catch (const Json::exception &error) {
        return std::unexpected(QCoreApplication::translate("StrictJsonParser", "JSON 无法解析：%1")
                                   .arg(QString::fromUtf8(error.what())));
    }
    if (!accepted)
        return std::unexpected(builder.failure().value_or(text("不是有效的 JSON")));
    return root;
}

} // namespace StrictJsonParser
