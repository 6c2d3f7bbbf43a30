/*
 * Describes an opted-in QML button to assistive technology and carries out its actions. install()
 * registers a factory that Qt asks for an object's interface; the interface then reads the item's
 * live properties instead of keeping copies, so name, state and children follow the button. Tree
 * position, rectangle and the common state bits come from QuickAccessible. Methods that read the
 * item check item() first, because the interface can outlast the button.
 */
#include "ButtonAccessible.h"

#include "QuickAccessible.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The class name goes unused: the accessibleButton property decides. Null passes the object on to
// the other factories.
QAccessibleInterface* buttonFactory(const QString&, QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item && item->property("accessibleButton").toBool())
        return new ButtonAccessible(item);
    return nullptr;
}

} // namespace

ButtonAccessible::ButtonAccessible(QQuickItem* item) : QAccessibleObject(item) {
    // Tell a screen reader when the button turns disabled or enabled again.
    QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
        if (!QAccessible::isActive())
            return;
        QAccessible::State changed;
        // In a state change event a set bit names what changed, not its new value, so this one
        // line serves both directions; the new value is read from state().
        changed.disabled = true;
        QAccessibleStateChangeEvent event(item, changed);
        QAccessible::updateAccessibility(&event);
    });
}

void ButtonAccessible::install() {
    // The static's initialiser runs on the first call only, so further calls add no second
    // factory.
    static const bool installed = [] {
        QAccessible::installFactory(buttonFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QQuickItem* ButtonAccessible::item() const {
    // The constructor accepts only a QQuickItem, so the static cast holds; object() is null once
    // the item is destroyed.
    return static_cast<QQuickItem*>(object());
}

QWindow* ButtonAccessible::window() const {
    return item() ? item()->window() : nullptr;
}

QAccessibleInterface* ButtonAccessible::parent() const {
    return item() ? QuickAccessible::parentOf(item()) : nullptr;
}

QAccessibleInterface* ButtonAccessible::child(int index) const {
    if (!item())
        return nullptr;
    const QList<QQuickItem*> children = QuickAccessible::childrenOf(item());
    return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index])
                                                 : nullptr;
}

int ButtonAccessible::childCount() const {
    return item() ? int(QuickAccessible::childrenOf(item()).size()) : 0;
}

int ButtonAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!item() || !child)
        return -1;
    // A child that is no Quick item casts to null, which the list never holds, so the answer is
    // -1.
    return int(QuickAccessible::childrenOf(item()).indexOf(qobject_cast<QQuickItem*>(child->object())));
}

QString ButtonAccessible::text(QAccessible::Text type) const {
    if (!item())
        return QString();
    const QObject* attached = QuickAccessible::attached(item());
    switch (type) {
    case QAccessible::Name: {
        const QString name = attached ? attached->property("name").toString() : QString();
        // An empty or missing attached name falls back to the button's own text.
        return name.isEmpty() ? item()->property("text").toString() : name;
    }
    case QAccessible::Description:
        return attached ? attached->property("description").toString() : QString();
    default:
        return QString();
    }
}

QRect ButtonAccessible::rect() const {
    return item() ? QuickAccessible::screenRect(item()) : QRect();
}

QAccessible::State ButtonAccessible::state() const {
    if (!item())
        return {};
    QAccessible::State state = QuickAccessible::itemState(item());
    state.focusable = item()->activeFocusOnTab();
    state.pressed = item()->property("down").toBool();
    return state;
}

void* ButtonAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}

// The names stay while the button is disabled (a screen reader lists what the button does); the
// press does nothing then.
QStringList ButtonAccessible::actionNames() const {
    return {pressAction(), setFocusAction()};
}

void ButtonAccessible::doAction(const QString& actionName) {
    if (!item() || !item()->isEnabled())
        return;
    // Invokes the item's clicked by name, without a mouse event.
    if (actionName == pressAction())
        QMetaObject::invokeMethod(item(), "clicked");
    else if (actionName == setFocusAction())
        item()->forceActiveFocus();
}
