#pragma once

#include <QList>
#include <QString>

// The string literals of a C++ or QML source file as the program sees them, with comments skipped:
// escapes decoded, a literal that runs over several lines (raw strings, template strings) kept whole,
// and literals joined where the source joins them (adjacent C++ literals, "a" + "b" in either
// language), so a text split over several literals is read as one. Pure; any thread.
namespace SourceTextLiterals {

enum class Language
{
    cpp,
    qml
};

struct Literal
{
    QString text;
    int line = 0; // 1-based line of the first literal of the chain

    bool operator==(const Literal &) const = default;
};

QList<Literal> of(const QString &source, Language language);

} // namespace SourceTextLiterals
