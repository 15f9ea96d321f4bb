/*
 * Turns a property list's XML tokens into nested Qt values with an explicit stack instead of
 * recursion. readXmlPropertyList() first turns away NUL bytes and markup the pre-pass does not
 * accept; read() then hands each token to token(), which passes it to the element and text
 * handlers. A start tag pushes an Open, text gathers in it, and the end tag pops it, converts it
 * through valueOf() and stores the result in its parent or in m_top. Values and text are charged
 * to the budget before they are stored, and the first refusal ends the read.
 */
#include "XmlPropertyListReader.h"

#include "XmlMarkupPrePass.h"

#include <QBuffer>
#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>
#include <QXmlStreamReader>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

using Refused = std::unexpected<PropertyListRefusal>;

// `yes` and `no` stand for the elements `true` and `false`, whose names are C++ keywords.
enum class Element
{
    plist,
    array,
    dict,
    key,
    string,
    integer,
    real,
    date,
    data,
    yes,
    no,
};

// Names match exactly, case included: "Dict" is no element here, and the caller refuses the list.
std::optional<Element> elementNamed(QStringView name)
{
    static constexpr struct
    {
        QStringView name;
        Element element;
    } names[]{
        {u"plist", Element::plist},     {u"array", Element::array}, {u"dict", Element::dict},
        {u"key", Element::key},         {u"string", Element::string}, {u"integer", Element::integer},
        {u"real", Element::real},       {u"date", Element::date},   {u"data", Element::data},
        {u"true", Element::yes},        {u"false", Element::no},
    };
    for (const auto &entry : names) {
        if (entry.name == name)
            return entry.element;
    }
    return std::nullopt;
}

bool isContainer(Element element)
{
    return element == Element::array || element == Element::dict;
}

// Decimal, or hexadecimal after "0x", with an optional sign; from -2^63 to 2^64 - 1. Non-negative
// values up to 2^63 - 1 are qlonglong, larger ones qulonglong, negative ones qlonglong.
std::optional<QVariant> integerValue(QStringView text)
{
    text = text.trimmed();
    const bool negative = text.startsWith(u'-');
    // One sign at most is taken off, so in "--5" the second '-' fails as a digit. The sign comes
    // before the base prefix: "-0x10" is -16.
    if (negative || text.startsWith(u'+'))
        text = text.sliced(1);
    int base = 10;
    if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        text = text.sliced(2);
    }
    // Without this, "", "-" and "0x" would all read as 0.
    if (text.isEmpty())
        return std::nullopt;
    quint64 magnitude = 0;
    for (const QChar character : text) {
        // isDigit() also accepts the decimal digits of other scripts, for which subtracting '0'
        // would give nonsense; hence the ASCII bound.
        const int digit = character.isDigit() && character.unicode() < 0x80 ? character.unicode() - u'0'
                          : base == 16 && character.unicode() >= u'a' && character.unicode() <= u'f'
                              ? character.unicode() - u'a' + 10
                          : base == 16 && character.unicode() >= u'A' && character.unicode() <= u'F'
                              ? character.unicode() - u'A' + 10
                              : -1;
        // Tests for overflow before multiplying, as a wrapped product could look valid. With
        // magnitude 1844674407370955161 in base 10, a digit 5 passes and gives exactly 2^64 - 1,
        // while a digit 6 lowers the limit to 1844674407370955160 and is refused.
        if (digit < 0 || magnitude > (std::numeric_limits<quint64>::max() - quint64(digit)) / quint64(base))
            return std::nullopt;
        magnitude = magnitude * quint64(base) + quint64(digit);
    }
    if (negative) {
        // The negative range reaches one further than the positive one, so a magnitude of 2^63 is
        // still allowed.
        if (magnitude > quint64(LLONG_MAX) + 1)
            return std::nullopt;
        // Negates in unsigned arithmetic, because 2^63 has no positive qlonglong to negate. A
        // magnitude of 5 becomes 2^64 - 5, which converts to -5; 2^63 stays as it is and converts
        // to the smallest qlonglong.
        return QVariant(qlonglong(0 - magnitude));
    }
    if (magnitude <= quint64(LLONG_MAX))
        return QVariant(qlonglong(magnitude));
    return QVariant(qulonglong(magnitude));
}

std::optional<QVariant> realValue(QStringView text)
{
    text = text.trimmed();
    const QString lower = text.toString().toLower();
    // The special values are matched by spelling, in any case, before the number parser is asked.
    // The sign of a NaN is dropped.
    if (lower == u"nan" || lower == u"+nan" || lower == u"-nan")
        return QVariant(std::numeric_limits<double>::quiet_NaN());
    if (lower == u"inf" || lower == u"+inf" || lower == u"infinity" || lower == u"+infinity")
        return QVariant(std::numeric_limits<double>::infinity());
    if (lower == u"-inf" || lower == u"-infinity")
        return QVariant(-std::numeric_limits<double>::infinity());
    bool ok = false;
    // Reads in the C locale whatever the user's is, so "1,5" is refused; so is a number too large
    // for a double, such as "1e999".
    const double value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return QVariant(value);
}

// "2001-01-01T00:00:00Z"; a date written without a zone is taken as UTC.
std::optional<QVariant> dateValue(QStringView text)
{
    QDateTime date = QDateTime::fromString(text.trimmed().toString(), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    // Relabels the clock time without shifting it, so 12:00 with no zone becomes 12:00 UTC on
    // every machine. A date with an offset skips this and is converted below: 14:00+02:00 becomes
    // 12:00 UTC.
    if (date.timeSpec() == Qt::LocalTime)
        date.setTimeSpec(Qt::UTC);
    return QVariant(date.toUTC());
}

// Base64, with whitespace and line breaks anywhere.
std::optional<QVariant> dataValue(QStringView text)
{
    QByteArray encoded;
    encoded.reserve(text.size());
    // Whitespace is dropped here because the strict decoding below would fail on it.
    for (const QChar character : text) {
        if (character.isSpace())
            continue;
        // Must come before the narrowing to char, which would keep only the low byte and turn
        // U+0141 into a valid 'A'.
        if (character.unicode() >= 0x80)
            return std::nullopt;
        encoded.append(char(character.unicode()));
    }
    QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(std::move(encoded), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return QVariant(std::move(decoded.decoded));
}

// One element open on the current path.
struct Open
{
    explicit Open(Element opened) : element(opened) {}

    // Decides which fields below are in use: `list` for an array, `map` and `key` for a
    // dictionary, `holdsValue` for the plist element, `text` for the rest.
    Element element;
    QVariantList list;
    QVariantMap map;
    // A dictionary's key waiting for its value.
    std::optional<QString> key;
    // A leaf's text so far.
    QString text;
    // Whether the plist element has its value.
    bool holdsValue = false;
};

// Serves a single read(), which moves the result out. The caller's bytes and budget are referred
// to, not copied, so both must outlive the object.
class XmlPropertyListReading
{
public:
    XmlPropertyListReading(QByteArrayView bytes, PropertyListBudget &budget) : m_budget(budget)
    {
        m_device.setData(QByteArray::fromRawData(bytes.data(), bytes.size()));
        m_device.open(QIODevice::ReadOnly);
        m_reader.setDevice(&m_device);
        m_reader.setNamespaceProcessing(false);
    }

    // The reader reads the list from a device over its bytes, a few kilobytes at a time as it goes: it
    // decodes only what it has read, so a list refused early is never decoded whole, and it scans a
    // long comment, character data section or instruction once. (Given the list in pieces instead,
    // it scans such a construct again from its start after every piece that ends inside it.)
    std::expected<QVariant, PropertyListRefusal> read()
    {
        while (true) {
            // Malformed or truncated XML ends the loop too: readNext() then gives an invalid
            // token, which token() refuses.
            const QXmlStreamReader::TokenType type = m_reader.readNext();
            if (const std::optional<PropertyListRefusal> refused = token(type))
                return Refused(*refused);
            if (type == QXmlStreamReader::EndDocument)
                break;
        }
        // A list such as <plist/> reaches the end without ever having a value.
        if (!m_top)
            return Refused(PropertyListRefusal::unreadable);
        return *std::move(m_top);
    }

private:
    std::optional<PropertyListRefusal> token(QXmlStreamReader::TokenType type)
    {
        switch (type) {
        case QXmlStreamReader::StartDocument: {
            // Empty when the document declares no encoding, which is accepted.
            const QStringView encoding = m_reader.documentEncoding();
            if (!encoding.isEmpty() && encoding.compare(u"UTF-8", Qt::CaseInsensitive) != 0)
                return PropertyListRefusal::unreadable;
            return std::nullopt;
        }
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::DTD:
            return std::nullopt;
        case QXmlStreamReader::StartElement:
            return startElement();
        case QXmlStreamReader::Characters:
            return characters();
        case QXmlStreamReader::EndElement:
            return endElement();
        default:
            // A processing instruction, an entity the reader could not resolve, an error.
            return PropertyListRefusal::unreadable;
        }
    }

    // The number of arrays and dictionaries open: a new value is one level below them.
    int level() const { return m_containers + 1; }

    // Whether a value of `element` may begin here.
    bool hasRoomFor(Element element) const
    {
        // A value may stand at the top without a plist element around it, but only one, and never
        // a key.
        if (m_open.empty())
            return !m_top && element != Element::key;
        const Open &parent = m_open.back();
        switch (parent.element) {
        case Element::plist:
            return !parent.holdsValue && element != Element::key;
        case Element::array:
            return element != Element::key;
        case Element::dict:
            // Keys and values must alternate: a key fits only while none is waiting, any other
            // element only while one is. A second key in a row gives true != true and is refused.
            return (element == Element::key) != parent.key.has_value();
        default:
            // Markup inside a leaf.
            return false;
        }
    }

    std::optional<PropertyListRefusal> startElement()
    {
        const std::optional<Element> element = elementNamed(m_reader.name());
        if (!element)
            return PropertyListRefusal::unreadable;
        // Allowed only as the outermost element. It is a wrapper, not a value, so it is neither
        // charged to the budget nor counted as a level.
        if (*element == Element::plist) {
            if (!m_open.empty() || m_top)
                return PropertyListRefusal::unreadable;
            m_open.emplace_back(Element::plist);
            return std::nullopt;
        }
        if (!hasRoomFor(*element))
            return PropertyListRefusal::unreadable;
        // Asked before this element is counted as a container, so a top dictionary is at level 1
        // and a string directly in it at level 2. Keys are charged as values too.
        if (const std::optional<PropertyListRefusal> refused = m_budget.addValue(level()))
            return refused;
        if (isContainer(*element))
            ++m_containers;
        m_open.emplace_back(*element);
        return std::nullopt;
    }

    std::optional<PropertyListRefusal> characters()
    {
        // Between elements only whitespace may stand, and it is not charged.
        if (m_open.empty() || m_open.back().element == Element::plist || isContainer(m_open.back().element))
            return m_reader.isWhitespace() ? std::nullopt : std::optional(PropertyListRefusal::unreadable);
        const QStringView text = m_reader.text();
        // Charges the text as QString holds it, two bytes for each UTF-16 unit: "abc" costs 6.
        if (const std::optional<PropertyListRefusal> refused = m_budget.addBytes(std::uint64_t(text.size()) * 2))
            return refused;
        // Appends because one leaf's text can arrive in several tokens, for instance around a
        // comment.
        m_open.back().text += text;
        return std::nullopt;
    }

    std::optional<PropertyListRefusal> endElement()
    {
        // The stack cannot be empty: the reader reports only end tags that match a start tag, and
        // each accepted start tag pushed one entry.
        Open closed = std::move(m_open.back());
        m_open.pop_back();
        if (closed.element == Element::plist)
            return std::nullopt;
        if (isContainer(closed.element))
            --m_containers;
        // valueOf() takes a reference and moves out only the contents, so closed.element can still
        // be read below.
        std::expected<QVariant, PropertyListRefusal> value = valueOf(std::move(closed));
        if (!value)
            return value.error();
        if (m_open.empty()) {
            m_top = *std::move(value);
            return std::nullopt;
        }
        Open &parent = m_open.back();
        if (parent.element == Element::plist) {
            parent.holdsValue = true;
            m_top = *std::move(value);
        } else if (parent.element == Element::array) {
            parent.list.append(*std::move(value));
        } else if (closed.element == Element::key) {
            // An optional keeps an empty key, which is a valid one, apart from no key at all.
            parent.key = value->toString();
        } else {
            // hasRoomFor() let this value begin only with a key waiting, so the key is present. A
            // repeated key replaces the earlier value.
            parent.map.insert(*parent.key, *std::move(value));
            parent.key.reset();
        }
        return std::nullopt;
    }

    static std::expected<QVariant, PropertyListRefusal> valueOf(Open &&closed)
    {
        std::optional<QVariant> value;
        switch (closed.element) {
        case Element::array:
            return QVariant(std::move(closed.list));
        case Element::dict:
            // A key left without its value.
            if (closed.key)
                return Refused(PropertyListRefusal::unreadable);
            return QVariant(std::move(closed.map));
        case Element::key:
        case Element::string:
            if (closed.text.contains(QChar(0)))
                return Refused(PropertyListRefusal::nulInText);
            return QVariant(std::move(closed.text));
        case Element::integer:
            value = integerValue(closed.text);
            break;
        case Element::real:
            value = realValue(closed.text);
            break;
        case Element::date:
            value = dateValue(closed.text);
            break;
        case Element::data:
            value = dataValue(closed.text);
            break;
        case Element::yes:
        case Element::no:
            // <true> </true> passes; any text other than whitespace is refused.
            if (!closed.text.trimmed().isEmpty())
                return Refused(PropertyListRefusal::unreadable);
            value = QVariant(closed.element == Element::yes);
            break;
        // Not reached from endElement(), which returns for a plist before asking for a value.
        case Element::plist:
            break;
        }
        if (!value)
            return Refused(PropertyListRefusal::unreadable);
        return *std::move(value);
    }

    // Declared before m_reader, which keeps a pointer to it, so that it is destroyed after the
    // reader.
    QBuffer m_device;
    QXmlStreamReader m_reader;
    PropertyListBudget &m_budget;
    // The innermost open element is last.
    std::vector<Open> m_open;
    // Counts the arrays and dictionaries in m_open; startElement() and endElement() must keep the
    // two in step.
    int m_containers = 0;
    // Being set also means that the top value has been read, which bars another.
    std::optional<QVariant> m_top;
};

} // namespace

std::expected<QVariant, PropertyListRefusal> readXmlPropertyList(QByteArrayView bytes, PropertyListBudget &budget)
{
    // A NUL byte belongs in no XML text; text in UTF-16 or UTF-32 holds them too.
    if (bytes.contains('\0'))
        return Refused(PropertyListRefusal::nulInText);
    // Both checks run before any value is counted, so a list refused here leaves the budget
    // untouched.
    if (!XmlMarkupPrePass::isBounded(bytes))
        return Refused(PropertyListRefusal::unreadable);
    return XmlPropertyListReading(bytes, budget).read();
}
