#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class QQuickItem;

// What assistive technology reads of a Qt Quick control, with the states Qt Quick 6.4 leaves out.
// This interface takes Qt Quick's own one for the control and answers everything through it,
// adding:
// - "disabled" (and "not focusable") while the control or an item around it is disabled: Qt Quick
//   reports every item as enabled, so a greyed-out button would sound usable;
// - "focusable" for every choice of an option group, which the arrow keys reach though only one of
//   them is a Tab stop (OptionGroup);
// - "expandable" with "expanded" or "collapsed" for a control with a bool `expanded` property (a
//   disclosure, a row of a tree), unless its bool `expandable` property says it holds nothing to show;
// - the label a button, tick box, tab or menu item shows, at the head of its description, where its
//   name does not say it (a button "下一步" named "进入下一屏");
// - the press action for a list row (role ListItem), which clicks it as a button press does;
// - the role the screen declares in an int `accessibleRole` property (a row of a tree read as a tree
//   item), which Qt Quick would otherwise set back to the control's own whenever assistive
//   technology arrives.
// Assistive technology is told when the disabled or expanded state changes. install() puts it in
// place for every control of the process; call it once before the first window. UI thread only,
// like the controls.
class ControlAccessibleInterface : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    static void install();

    ControlAccessibleInterface(QQuickItem *control, QAccessibleInterface *quickInterface);
    ~ControlAccessibleInterface() override;

    bool isValid() const override;
    QObject *object() const override;
    QWindow *window() const override;
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;
    QAccessibleInterface *focusChild() const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QColor foregroundColor() const override;
    QColor backgroundColor() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString &name) const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QPointer<QQuickItem> m_control;
    QAccessibleInterface *m_quick;
    QAccessible::Id m_quickId;
    QMetaObject::Connection m_enabledWatch;
    QPointer<QObject> m_expandedWatch;
    QPointer<QObject> m_expandableWatch;

    bool hasExpandedState() const;
    QAccessibleActionInterface *quickActions() const;
};
