#pragma once

#include <QList>
#include <QString>

#include <optional>

// The four sections of the main window. Their order is the sidebar order and decides the direction
// of the section transition. The stored form is the stable identifier used across QML.
enum class AppSection { overview, cleanup, uninstaller, settings };

namespace AppSections {

const QList<AppSection> &all();
QString storedForm(AppSection section);
// Exactly one of the four stored forms (whole string, case-sensitive); anything else gives nothing.
std::optional<AppSection> fromStoredForm(const QString &text);
QString title(AppSection section);
QString subtitle(AppSection section);
// The symbol name of the section's icon (see Symbols in the style kit).
QString symbolName(AppSection section);
// Position in all(); used for the direction of the transition.
int position(AppSection section);

} // namespace AppSections
