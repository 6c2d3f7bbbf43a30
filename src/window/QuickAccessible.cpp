/*
 * Places Quick items in the accessible tree and reads their screen geometry and shared state.
 * parentOf climbs and childrenOf descends by the same test, attached(), so both pass over items
 * without the attached object. Nothing is cached: each call walks the items as they stand.
 */
#include "QuickAccessible.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>

namespace QuickAccessible {

QObject* attached(const QQuickItem* item) {
    // Matched by class name because the attached type is private to Qt Quick.
    for (QObject* child : item->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    return nullptr;
}

QAccessibleInterface* parentOf(const QQuickItem* item) {
    QQuickWindow* window = item->window();
    QQuickItem* content = window ? window->contentItem() : nullptr;
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (up == content)
            return QAccessible::queryAccessibleInterface(window);
        if (attached(up))
            return QAccessible::queryAccessibleInterface(up);
    }
    return nullptr;
}

QList<QQuickItem*> childrenOf(const QQuickItem* item) {
    QList<QQuickItem*> found;
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (const QObject* a = attached(child)) {
            if (!a->property("ignored").toBool())
                found << child;
        } else {
            // A plain item is replaced by its accessible descendants: a bare row holding two
            // accessible buttons adds two entries. An ignored item is dropped with its whole
            // subtree.
            found << childrenOf(child);
        }
    }
    return found;
}

QRect screenRect(const QQuickItem* item) {
    if (!item->window() || !item->isVisible())
        return QRect();
    return QRect(item->mapToGlobal(QPointF(0, 0)).toPoint(), item->size().toSize());
}

QAccessible::State itemState(const QQuickItem* item) {
    QAccessible::State state;
    state.focused = item->hasActiveFocus();
    // isEnabled() takes the ancestors into account, so a disabled parent disables the item here
    // too.
    state.disabled = !item->isEnabled();
    state.invisible = !item->isVisible() || !item->window() || !item->window()->isVisible();
    return state;
}

} // namespace QuickAccessible
