#pragma once
// What a screen reader gets from a button that is disabled while it works (登录 while a login
// runs): its name, its state with "disabled" in it, its children, and a press that does nothing
// while the button is disabled.
//
// Qt Quick 6.4 reports a disabled button as enabled and runs its press action anyway. A QML button
// opts in with `accessibleButton: true`.

#include <QAccessibleObject>

class QQuickItem;

class ButtonAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit ButtonAccessible(QQuickItem* item);

    // Installs the factory that makes this interface for every opted-in button; once a process.
    static void install();

    // QAccessibleInterface
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text type) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleActionInterface: press (a click, while enabled) and focus.
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QQuickItem* item() const;
};
