/*
 * Presents a secret input field to assistive technology as a password edit whose content is only
 * bullets. The factory picks items whose secret property is true, and the interface reads the
 * item's live properties at each query. Both ways to the content, the Value text and the text
 * ranges, go through masked() with a count from the length property, so the typed characters are
 * not read here. A new query that returns content must do the same.
 */
#include "SecretFieldAccessible.h"

#include "QuickAccessible.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

QAccessibleInterface* secretFieldFactory(const QString&, QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item && item->property("secret").toBool())
        return new SecretFieldAccessible(item);
    return nullptr;
}

} // namespace

SecretFieldAccessible::SecretFieldAccessible(QQuickItem* item) : QAccessibleObject(item) {}

void SecretFieldAccessible::install() {
    static const bool installed = [] {
        QAccessible::installFactory(secretFieldFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QString SecretFieldAccessible::masked(int length) {
    // The clamp keeps a negative count from reaching QString's constructor.
    return QString(qMax(length, 0), QChar(0x2022)); // •
}

QQuickItem* SecretFieldAccessible::item() const {
    return static_cast<QQuickItem*>(object());
}

QWindow* SecretFieldAccessible::window() const {
    return item() ? item()->window() : nullptr;
}

QAccessibleInterface* SecretFieldAccessible::parent() const {
    return item() ? QuickAccessible::parentOf(item()) : nullptr;
}

QString SecretFieldAccessible::text(QAccessible::Text type) const {
    if (!item())
        return QString();
    switch (type) {
    case QAccessible::Name:
        return item()->property("spokenName").toString();
    case QAccessible::Description:
        return item()->property("placeholderText").toString();
    case QAccessible::Value:
        return masked(characterCount());
    default:
        return QString();
    }
}

QRect SecretFieldAccessible::rect() const {
    return item() ? QuickAccessible::screenRect(item()) : QRect();
}

QAccessible::State SecretFieldAccessible::state() const {
    if (!item())
        return {};
    QAccessible::State state = QuickAccessible::itemState(item());
    state.passwordEdit = true;
    state.editable = true;
    state.focusable = true;
    state.readOnly = item()->property("readOnly").toBool();
    return state;
}

void* SecretFieldAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Each cast selects the matching base subobject before the pointer becomes void*, since the
    // caller casts it straight back to that interface.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

// Reports an empty selection whatever is selected in the item.
void SecretFieldAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
}

int SecretFieldAccessible::cursorPosition() const {
    return item() ? item()->property("cursorPosition").toInt() : 0;
}

void SecretFieldAccessible::setCursorPosition(int position) {
    if (item())
        item()->setProperty("cursorPosition", position);
}

QString SecretFieldAccessible::text(int startOffset, int endOffset) const {
    const int length = characterCount();
    startOffset = qBound(0, startOffset, length);
    // A negative end means the end of the text, and the end never falls below the start. With
    // length 5, (2, -1) gives three bullets, (1, 9) gives four and (4, 2) gives none.
    endOffset = endOffset < 0 ? length : qBound(startOffset, endOffset, length);
    return masked(endOffset - startOffset);
}

int SecretFieldAccessible::characterCount() const {
    return item() ? item()->property("length").toInt() : 0;
}

// The whole text is one run without attributes, so the offsets span it from 0 to its length.
QString SecretFieldAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

QStringList SecretFieldAccessible::actionNames() const {
    return {setFocusAction()};
}

void SecretFieldAccessible::doAction(const QString& actionName) {
    if (actionName == setFocusAction() && item())
        item()->forceActiveFocus();
}
