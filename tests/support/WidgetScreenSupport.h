#pragma once

#include <QObject>
#include <QString>

// Helpers of the widget screen tests.
namespace WidgetScreenSupport {

// Fails the test for every Text or TextEdit below `root` that would read its text as rich text.
void expectOnlyPlainText(QObject *root);
// The first Text or TextEdit below `root` (itself included) whose text is `text`.
QObject *findText(QObject *root, const QString &text);

} // namespace WidgetScreenSupport
