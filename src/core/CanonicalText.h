#pragma once

#include <QString>
#include <QStringView>

// Exact comparison of identifiers, paths and bundle identifiers. Two strings are equal when they are
// the same Unicode text: canonically equivalent composed and decomposed forms are equal; there is
// no case folding, trimming or prefix matching. Order is by Unicode scalar values of the composed
// (NFC) forms, case-sensitive. Pure functions, thread-safe.
namespace CanonicalText {

// The composed (NFC) form, the form in which canonical equivalents are identical.
QString canonical(const QString &text);

bool equal(const QString &a, const QString &b);

// Negative, zero or positive as a sorts before, with or after b.
int compare(const QString &a, const QString &b);
bool less(const QString &a, const QString &b);

// Order of two strings by Unicode scalar values, with no normalisation (callers that compare many
// times canonicalise once and use this).
int compareScalars(QStringView a, QStringView b);

} // namespace CanonicalText
