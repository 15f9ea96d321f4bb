#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

// Enumerations whose values reach plans, receipts and files keep one table of their stored words,
// in declaration order, as a specialisation of StoredWords<E>:
//
//     template <>
//     struct StoredWords<ScannerKind>
//     {
//         static constexpr StoredWord<ScannerKind> table[]{{ScannerKind::disk, u"disk"}, ...};
//     };
//
// The stored words never change: documents already written hold them. Pure, thread-safe.
template <typename E> struct StoredWord
{
    E value;
    std::u16string_view word;
};

template <typename E> struct StoredWords;

template <typename E> QStringView storedWordView(E value)
{
    for (const StoredWord<E> &entry : StoredWords<E>::table) {
        if (entry.value == value)
            return QStringView(entry.word.data(), qsizetype(entry.word.size()));
    }
    return {};
}

template <typename E> QString storedForm(E value)
{
    return storedWordView(value).toString();
}

// Exactly one of the stored words (whole string, case-sensitive); anything else gives nothing.
template <typename E> std::optional<E> fromStoredForm(QStringView text)
{
    for (const StoredWord<E> &entry : StoredWords<E>::table) {
        if (QStringView(entry.word.data(), qsizetype(entry.word.size())) == text)
            return entry.value;
    }
    return std::nullopt;
}

// Every case, in declaration order.
template <typename E> QList<E> allCases()
{
    QList<E> cases;
    for (const StoredWord<E> &entry : StoredWords<E>::table)
        cases.append(entry.value);
    return cases;
}

// The JSON form of a coded enumeration is its stored word as a JSON string.
template <typename E> nlohmann::json storedFormJson(E value)
{
    return storedForm(value).toStdString();
}

// A JSON string holding one of the stored words; any other value (another type, another word) gives
// nothing.
template <typename E> std::optional<E> fromStoredFormJson(const nlohmann::json &json)
{
    if (!json.is_string())
        return std::nullopt;
    return fromStoredForm<E>(QString::fromStdString(json.get<std::string>()));
}
