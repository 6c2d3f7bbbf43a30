/*
 * Keeps a menu as a flat table of nodes keyed by item id and works out what changed when a new
 * menu replaces it. setMenu() builds a complete second table through add(), compares it with the
 * old one entry by entry, then puts it in place. The result lists properties set or removed per
 * item and one parent whose layout must be read again. Ids link the two tables, so they must be
 * unique within a menu and must not be 0, which is the root.
 */
#include "DBusMenuModel.h"

#include <QSet>

DBusMenuModel::DBusMenuModel() {
    Node root;
    root.properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    m_nodes.insert(0, root);
}

QString DBusMenuModel::label(const QString& text) {
    QString shown = text;
    // In dbusmenu labels a single underscore marks the access key, so "save_all" has to be sent as
    // "save__all" to show one underscore.
    shown.replace(QLatin1Char('_'), QLatin1String("__"));
    return shown;
}

QVariantMap DBusMenuModel::propertiesOf(const TrayMenuItem& item) {
    QVariantMap p;
    if (item.type == QLatin1String("separator")) {
        p.insert(QStringLiteral("type"), QStringLiteral("separator"));
        return p;
    }
    p.insert(QStringLiteral("label"), label(item.label));
    // Written only when it differs from the protocol's default of true. Enabling an item again
    // therefore shows up in setMenu() as a removed property, not an updated one.
    if (item.disabled)
        p.insert(QStringLiteral("enabled"), false);
    if (item.type == QLatin1String("checkbox")) {
        p.insert(QStringLiteral("toggle-type"), QStringLiteral("checkmark"));
        p.insert(QStringLiteral("toggle-state"), item.checked.value_or(false) ? 1 : 0);
    }
    if (item.submenu)
        p.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    return p;
}

void DBusMenuModel::add(const TrayMenu& menu, int parent, QHash<int, Node>& into) {
    QList<int> children;
    children.reserve(qsizetype(menu.size()));
    for (const TrayMenuItemPtr& item : menu) {
        Node node;
        node.parent = parent;
        node.properties = propertiesOf(*item);
        node.item = item;
        children << item->id;
        into.insert(item->id, std::move(node)); // may move every node: no reference is held
        if (item->submenu)
            add(*item->submenu, item->id, into);
    }
    // Stored last because the recursive inserts may rehash the table. The parent must already be
    // in it, or operator[] would create a blank node.
    into[parent].children = std::move(children);
}

const DBusMenuModel::Node* DBusMenuModel::node(int id) const {
    auto it = m_nodes.constFind(id);
    return it == m_nodes.constEnd() ? nullptr : &*it;
}

QVariantMap DBusMenuModel::filtered(const QVariantMap& properties, const QStringList& names) {
    if (names.isEmpty())
        return properties;
    QVariantMap out;
    for (const QString& name : names)
        if (auto it = properties.constFind(name); it != properties.constEnd())
            out.insert(name, *it);
    return out;
}

// Collects a and its ancestors, then climbs from b to the first id in that set. If 5 and 7 both
// sit under 2, the set holds 5, 2 and 0, and the climb from 7 stops at 2. Both loops rely on the
// root's parent being negative.
int DBusMenuModel::commonAncestor(int a, int b) const {
    QSet<int> above;
    for (int id = a; id >= 0; id = m_nodes.value(id).parent)
        above.insert(id);
    for (int id = b; id >= 0; id = m_nodes.value(id).parent)
        if (above.contains(id))
            return id;
    return 0;
}

DBusMenuModel::Changes DBusMenuModel::setMenu(const TrayMenu& menu) {
    QHash<int, Node> next;
    next.reserve(m_nodes.size());
    next.insert(0, m_nodes.value(0));
    next[0].children.clear();
    add(menu, 0, next);

    Changes changes;
    QList<int> restructured;
    for (auto it = next.constBegin(); it != next.constEnd(); ++it) {
        auto was = m_nodes.constFind(it.key());
        if (was == m_nodes.constEnd())
            continue; // new: the children of its parent changed
        // The lists hold ids in order, so a pure reordering counts as a layout change, as does an
        // item added or removed.
        if (was->children != it->children)
            restructured << it.key();
        if (was->properties == it->properties)
            continue;
        QVariantMap updated;
        for (auto p = it->properties.constBegin(); p != it->properties.constEnd(); ++p)
            if (was->properties.value(p.key()) != p.value())
                updated.insert(p.key(), p.value());
        QStringList removed;
        for (auto p = was->properties.constBegin(); p != was->properties.constEnd(); ++p)
            if (!it->properties.contains(p.key()))
                removed << p.key();
        if (!updated.isEmpty())
            changes.updated << qMakePair(it.key(), updated);
        if (!removed.isEmpty())
            changes.removed << qMakePair(it.key(), removed);
    }
    // The swap comes before the loop below so that commonAncestor() climbs the new tree. It also
    // takes over the new item pointers when nothing visible changed.
    m_nodes = std::move(next);
    // A negative layoutParent means none yet, so the first id is taken as it is and later ones
    // widen it to a shared ancestor.
    for (int id : restructured)
        changes.layoutParent = changes.layoutParent < 0 ? id : commonAncestor(changes.layoutParent, id);
    if (changes.any())
        ++m_revision;
    return changes;
}
