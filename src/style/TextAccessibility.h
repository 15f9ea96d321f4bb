#pragma once

#include <QAccessible>
#include <QObject>
#include <QPointer>

class QQuickItem;

// Every text a screen shows is read by assistive technology, once. Qt Quick 6.4 leaves a Text out of
// the accessibility tree unless the screen sets one of its Accessible properties, and reads it
// without a name even then; this puts each Text and read-only text area of every window in the tree
// as it appears, named by what it shows (a rich text as its plain words), and leaves an empty one
// out. A Text whose screen names it, or marks it ignored, keeps what the screen says; one given only
// a role (a heading) is named by its text.
// A text is not read again inside an element that already reads it: while an element around it is
// marked as one combined element (AccessibleElement.combined), or an element around it that
// assistive technology reaches says its words in its name or description (a dialog named by its
// title, a row named by what it shows), the text (a Text, a read-only text area, or an item that
// reads as a static text or heading, such as a badge) is left out, and it comes back as the screen
// had it when that is no longer so. The work starts when assistive technology arrives and costs nothing
// before. install() once, before or after the first window. UI thread only.
class TextAccessibility : public QObject, public QAccessible::ActivationObserver
{
    Q_OBJECT

public:
    static void install();
    ~TextAccessibility() override;

    void accessibilityActiveChanged(bool active) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    // The role of the item whose Accessible attached object sends this changed.
    void takeRole();

private:
    using QObject::QObject;

    // Whether assistive technology is there: Qt tells its observers, which QAccessible::isActive()
    // does not always follow.
    bool m_active = false;

    void walk(QQuickItem *item);
    void watch(QQuickItem *item);
    void makeReadable(QQuickItem *text);
};

// Keeps one text read once: names a Text (or text area) the screen did not name otherwise by the
// words it shows, leaves it out of the tree while an element around it reads it, and, for a Text the
// screen did not annotate, while it shows none. Lives as long as the text's Accessible attached
// object.
class TextAccessibleName : public QObject
{
    Q_OBJECT

public:
    TextAccessibleName(QQuickItem *text, QObject *attached, bool namesText, bool decidesIgnored);

public Q_SLOTS:
    void follow();

private:
    QPointer<QQuickItem> m_text;
    QPointer<QObject> m_attached;
    bool m_namesText;
    // The name this object gave the text last.
    QString m_named;
    bool m_decidesIgnored;
    // Whether the text is left out because an element around it reads it, and whether the screen had
    // it left out before.
    bool m_leftOut = false;
    bool m_ignoredBefore = false;

    bool readAround(const QString &words) const;
};
