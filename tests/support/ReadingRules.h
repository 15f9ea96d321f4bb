#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One element as a screen reader meets it, however it was read (the screen's own walk of its items,
// or the desktop's accessibility bus): what it says, what kind of element it is, the states a reader
// hears, and the elements inside it. The root stands for the window; its name is the window's title.
struct ReadElement
{
    // How a problem names the element.
    QString label;
    QString name;
    QString description;
    // The text of a text area, read after its name.
    QString value;
    // Read as a text of its own: a static text, label or heading.
    bool isText = false;
    bool isHeading = false;
    // The user acts on it: a button, tick box, row, tab, menu item or editable field.
    bool isControl = false;
    // Holds other elements as one part of the screen: a dialog, pane or group.
    bool isContainer = false;
    bool isList = false;
    bool isTree = false;
    // A row of a list or a tree.
    bool isRow = false;
    bool isTreeItem = false;
    bool checkable = false;
    bool checked = false;
    bool selectable = false;
    bool selected = false;
    bool expandable = false;
    bool expanded = false;
    bool collapsed = false;
    QList<ReadElement> children;

    // What the element shows on screen in its own words: a text's name, a text area's text.
    QString shownWords() const;
};

// The rules on what a screen reader hears across elements, shared by the screen's walk
// (AccessibleTree) and the bus's (AccessibilityBusRules). Elements are siblings when they lie in the
// same element.
namespace ReadingRules {

// One sentence per break:
// - no text repeats an element beside it (its words said, as words of their own, in the name or
//   description of a control, text or text area up to three places before or after it), no element
//   says again the description of an element around it (as its own description, or, inside an element
//   read as one text, a part of it in its name), and no control's description the description of a
//   text beside it; a heading may be repeated by the controls it heads, which name what they act on;
// - no element repeats the name of an element around it: the same name, or that name followed by
//   more; the window's title is the name around the dialogs, panes and groups in it;
// - no two siblings have one name unless their descriptions tell them apart (a heading may name what
//   it heads);
// - no element says the same words twice (a part of its name and description, between commas or
//   full stops, said again), joins words after a full stop, or says in words a state it is read with
//   ("已选择" on a selected tab, "已展开" on an expanded disclosure);
// - a list whose rows expand and collapse reads as a tree; a tree item reads its level ("第 2 层")
//   and, where it or a control in it expands, reads as expanded or collapsed itself.
QStringList problems(const ReadElement &window);

// Whether `reading` says `words` again: they stand in it whole, with or without spaces around them,
// since Chinese sets no spaces between words ("已移入废纸篓" in "3 项已移入废纸篓", "下载" in
// "扫描下载文件夹"); but not as a piece of a number or of a word of a script written with spaces ("1" in
// "12 项", "app" in "apply").
bool readsAgain(const QString &reading, const QString &words);

// Whether `text` reads a level of a tree ("第 3 层").
bool saysLevel(const QString &text);

// The level of a tree that `text` reads ("第 3 层" is 3, the top level 0); -1 when it reads none.
int levelIn(const QString &text);

} // namespace ReadingRules
