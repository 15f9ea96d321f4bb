#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Marks an element that assistive technology reads as one: a row, card, metric or summary whose own
// accessible name and description say what the texts inside it show, in its own words where it
// likes. A screen sets `AccessibleElement.combined: true` where it declares the element, beside its
// Accessible name; the per-text layer (TextAccessibility) then leaves out of the accessibility tree
// every text inside it (each Text and read-only text area, and any item inside that reads as a
// static text or heading, such as a badge) for as long as the mark holds, so that nothing is read a
// second time. Controls inside it stay reachable on their own. An element that is not marked still
// keeps a text out while its name or description says the text's words (says()). A container whose
// children stay individually reachable is not marked and has no name of its own that repeats them.
// UI thread only.
class AccessibleElement : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AccessibleElement is an attached property")
    QML_ATTACHED(AccessibleElement)
    Q_PROPERTY(bool combined READ combined WRITE setCombined NOTIFY combinedChanged FINAL)

public:
    using QObject::QObject;

    static AccessibleElement *qmlAttachedProperties(QObject *object);

    bool combined() const { return m_combined; }
    void setCombined(bool combined);

    // Whether the screen marks `item` itself as one combined element.
    static bool isCombined(const QQuickItem *item);
    // The nearest item around `item` (not `item` itself) marked as one combined element, or nullptr.
    static QQuickItem *combinedAround(const QQuickItem *item);
    // Whether `reading` (an element's name or description) says `words`: they appear in it as a whole,
    // at its start or end, beside a space or punctuation mark ("实际成功 1 KB" in "…，实际成功 1 KB"),
    // or beside a Chinese character, since Chinese sets no spaces between words ("已移入废纸篓" in
    // "3 项已移入废纸篓", "下载" in "扫描下载文件夹"); not as part of a longer number or Latin word.
    static bool says(const QString &reading, const QString &words);

Q_SIGNALS:
    void combinedChanged();

private:
    bool m_combined = false;
};
