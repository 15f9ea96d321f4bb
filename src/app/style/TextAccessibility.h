#pragma once

#include <QAccessible>
#include <QObject>
#include <QPointer>

class QQuickItem;

// Every text a screen shows is read by assistive technology. Qt Quick 6.4 leaves a Text out of the
// accessibility tree unless the screen sets one of its Accessible properties, and reads it without
// a name even then; this puts each Text and read-only text area of every window in the tree as it
// appears, named by what it shows (a rich text as its plain words), and leaves an empty one out.
// A Text whose screen names it, or marks it ignored, keeps what the screen says; one given only a
// role (a heading) is named by its text. The work starts when assistive technology arrives and
// costs nothing before. install() once, before or after the first window. UI thread only.
class TextAccessibility : public QObject, public QAccessible::ActivationObserver
{
public:
    static void install();
    ~TextAccessibility() override;

    void accessibilityActiveChanged(bool active) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;

    // Whether assistive technology is there: Qt tells its observers, which QAccessible::isActive()
    // does not always follow.
    bool m_active = false;

    void walk(QQuickItem *item);
    void watch(QQuickItem *item);
    void makeReadable(QQuickItem *text);
};

// Keeps the accessible name of one Text equal to the words it shows, and, for a Text the screen did
// not annotate, leaves it out of the tree while it shows none. Lives as long as the Text's
// Accessible attached object.
class TextAccessibleName : public QObject
{
    Q_OBJECT

public:
    TextAccessibleName(QQuickItem *text, QObject *attached, bool decidesIgnored);

public Q_SLOTS:
    void follow();

private:
    QPointer<QQuickItem> m_text;
    QPointer<QObject> m_attached;
    bool m_decidesIgnored;
};
