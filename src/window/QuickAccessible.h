#pragma once
// What the accessible interfaces of our own Qt Quick items share: where an item sits in the
// accessible tree (Qt Quick's own rule: an item that carries the Accessible attached object is in
// it, the others are skipped) and where it is on the screen.

#include <QAccessible>
#include <QList>
#include <QRect>

class QObject;
class QQuickItem;

namespace QuickAccessible {

// The item's Accessible attached object, or null when the item shows nothing to accessibility.
QObject* attached(const QQuickItem* item);
// The nearest accessible ancestor, or the window when there is none.
QAccessibleInterface* parentOf(const QQuickItem* item);
// The nearest visible descendants that are accessible and not ignored, in child order.
QList<QQuickItem*> childrenOf(const QQuickItem* item);
// The item's rectangle on the screen; empty while it is not shown.
QRect screenRect(const QQuickItem* item);
// What any item's state says: focused, disabled, not shown.
QAccessible::State itemState(const QQuickItem* item);

} // namespace QuickAccessible
