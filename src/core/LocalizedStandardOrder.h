#pragma once

#include <QCollator>
#include <QString>

// The order in which names are listed for people, as a file manager lists them: by the rules of the
// current locale, ignoring letter case, with runs of digits compared by value ("file2" before
// "file10"). Names that this order leaves level are told apart by the caller (usually by their paths
// in CanonicalText order). Pure; any thread (each call builds its own collator).
namespace LocalizedStandardOrder {

// A collator set up for this order in the current default locale. Sorting many names builds one and
// compares with it (or with its sort keys) instead of calling compare() per pair.
QCollator collator();

// Negative, zero or positive as `a` is listed before, level with or after `b`.
int compare(const QString &a, const QString &b);

} // namespace LocalizedStandardOrder
