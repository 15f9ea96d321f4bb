#pragma once

#include <QAccessible>
#include <QString>

#include <initializer_list>

class QQuickWindow;

// What a screen reader should find on one screen: an item by its name, its role and, where given,
// its states (1 set, 0 clear, -1 not checked) and description.
struct ScreenReaderExpectation
{
    QString name;
    QAccessible::Role role;
    int checked = -1;
    int mixed = -1;
    int disabled = -1;
    QString description = {};
};

// The window's screen, once every expected item has faded in, keeps every rule of AccessibleTree
// and shows each expected item as expected; each break is a test failure that names `state`.
void expectReadableScreen(QQuickWindow *window, const char *state,
                          std::initializer_list<ScreenReaderExpectation> expectations);
