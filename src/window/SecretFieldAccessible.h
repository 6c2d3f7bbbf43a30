#pragma once
// What a screen reader gets from a field that holds a secret (the authorization key): its role
// (password text), its spoken name, its hint, its length and caret, and never its text.
//
// Qt Quick 6.4 gives such a field no name (Accessible.name does not reach AT-SPI once the field
// is a password field), and its text interface hands out the real text to any client of the
// accessibility bus. A QML field opts in with two properties: `secret: true` and `spokenName`.

#include <QAccessibleObject>
#include <QPointer>

class QQuickItem;

class SecretFieldAccessible : public QAccessibleObject,
                              public QAccessibleTextInterface,
                              public QAccessibleActionInterface {
public:
    explicit SecretFieldAccessible(QQuickItem* item);

    // Installs the factory that makes this interface for every opted-in field; once a process.
    static void install();
    // What the text interface shows for a text of `length` characters.
    static QString masked(int length);

    // QAccessibleInterface
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text type) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::EditableText; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface: the masked text.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override;

    // QAccessibleActionInterface: focus, as Qt Quick's fields offer.
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QQuickItem* item() const;
};
