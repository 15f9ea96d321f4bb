#include "StrictJsonParser.h"

#include "PlatformLogging.h"

#include <QCoreApplication>

#include <iterator>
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

// A byte of the document that, when the parser steps past it, leaves where it is in `cursor`: the
// parser tells its handler nothing about positions, and the elements of a streamed array are kept
// as their own text.
struct StrictJsonTrackedByte
{
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char *;
    using reference = const char &;

    const char *at;
    const char **cursor;

    reference operator*() const { return *at; }
    StrictJsonTrackedByte &operator++()
    {
        *cursor = ++at;
        return *this;
    }
    StrictJsonTrackedByte operator++(int)
    {
        StrictJsonTrackedByte before = *this;
        ++*this;
        return before;
    }
    bool operator==(const StrictJsonTrackedByte &other) const { return at == other.at; }
};

// Builds the value as the parser reports it, the way nlohmann's own DOM builder does, and stops at
// the first thing it refuses.
class StrictDocumentBuilder
{
public:
    explicit StrictDocumentBuilder(Json &root) : m_root(root) {}
    // Hands the elements of the top object's array member `member` to `sink` instead of keeping them.
    StrictDocumentBuilder(Json &root, std::string_view member, const ArrayElementSink &sink,
                          const char *const *cursor)
        : m_root(root), m_streamedMember(member), m_sink(&sink), m_cursor(cursor)
    {
    }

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
        Json *value;
        // The key of the member being read, for an object; the next index, for an array.
        std::string key;
        std::size_t index = 0;
    };

    // Whether the innermost open container is the streamed array.
    bool inStreamedArray() const
    {
        return m_sink && m_open.size() == 2 && m_open[0].value->is_object() && m_open[1].value->is_array()
            && m_open[0].key == m_streamedMember;
    }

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
            if (inStreamedArray()) {
                m_element = std::move(value);
                return &m_element;
            }
            container.push_back(std::move(value));
            return &container.back();
        }
        *m_member = std::move(value);
        return m_member;
    }

    bool addValue(Json value)
    {
        const bool streamed = inStreamedArray();
        place(std::move(value));
        if (streamed)
            (*m_sink)(m_open.back().index - 1, std::move(m_element), {});
        return true;
    }

    bool openContainer(Json empty)
    {
        if (int(m_open.size()) >= maximumDepth)
            return refuse(
                QCoreApplication::translate("StrictJsonParser", "嵌套超过 %1 层").arg(maximumDepth));
        // The parser has just stepped past the opening bracket.
        if (inStreamedArray())
            m_elementStart = *m_cursor - 1;
        Json *container = place(std::move(empty));
        m_open.push_back({container, {}, 0});
        return true;
    }

    bool closeContainer()
    {
        m_open.pop_back();
        // The parser has just stepped past the closing bracket.
        if (inStreamedArray())
            (*m_sink)(m_open.back().index - 1, std::move(m_element),
                      QByteArrayView(m_elementStart, *m_cursor - m_elementStart));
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
    std::string_view m_streamedMember;
    const ArrayElementSink *m_sink = nullptr;
    const char *const *m_cursor = nullptr;
    Json m_element;
    const char *m_elementStart = nullptr;
    std::vector<OpenContainer> m_open;
    Json *m_member = nullptr;
    std::optional<QString> m_failure;
};

} // namespace

namespace {

template <typename Input>
std::expected<nlohmann::json, QString> parseWith(Json &root, StrictDocumentBuilder &builder, Input first, Input last)
{
    bool accepted = false;
    try {
        accepted = Json::sax_parse(std::move(first), std::move(last), &builder, Json::input_format_t::json, true);
    } catch (const Json::exception &error) {
        // The library's own text is for the log.
        qCInfo(lcPlatform, "JSON parser failed: %s", error.what());
        return std::unexpected(QCoreApplication::translate("StrictJsonParser", "JSON 无法解析"));
    }
    if (!accepted)
        return std::unexpected(builder.failure().value_or(text("不是有效的 JSON")));
    return std::move(root);
}

} // namespace

std::expected<nlohmann::json, QString> parse(QByteArrayView bytes)
{
    Json root;
    StrictDocumentBuilder builder(root);
    return parseWith(root, builder, bytes.begin(), bytes.end());
}

std::expected<nlohmann::json, QString> parse(QByteArrayView bytes, std::string_view arrayMember,
                                             const ArrayElementSink &sink)
{
    const char *cursor = bytes.begin();
    Json root;
    StrictDocumentBuilder builder(root, arrayMember, sink, &cursor);
    return parseWith(root, builder, StrictJsonTrackedByte{bytes.begin(), &cursor},
                     StrictJsonTrackedByte{bytes.end(), &cursor});
}

} // namespace StrictJsonParser
