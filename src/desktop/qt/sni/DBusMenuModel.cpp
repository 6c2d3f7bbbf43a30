/*
 * Keeps the menu as a flat table of nodes by id and works out what differs when a new menu
 * arrives. setMenu numbers the hand-over and lets visit walk the menu recursively: it refreshes
 * each node, records property differences and collects the ids of menus whose child list differs.
 * Nodes the walk did not reach are then erased, and the collected ids are folded into one common
 * ancestor, in that order, because the folding climbs the new parent links. The static helpers
 * build and narrow the property maps.
 */
#include "DBusMenuModel.h"

#include <QSet>

DBusMenuModel::DBusMenuModel() {
    // The root never passes through propertiesOf, so its one property is set here. Its parent
    // stays -1, which is what ends the climbs in commonAncestor.
    Node root;
    root.properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    m_nodes.insert(0, root);
}

QString DBusMenuModel::label(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1Char('_'), QLatin1String("__"));
    return shown;
}

// A separator carries its type alone, so disabling the menu around it announces nothing for it.
QVariantMap DBusMenuModel::propertiesOf(const TrayMenuItem& item, bool disabled) {
    QVariantMap p;
    if (item.type == TrayMenuItem::Type::Separator) {
        p.insert(QStringLiteral("type"), QStringLiteral("separator"));
        return p;
    }
    p.insert(QStringLiteral("label"), label(item.label));
    if (disabled)
        p.insert(QStringLiteral("enabled"), false);
    if (item.checkable()) {
        p.insert(QStringLiteral("toggle-type"), item.type == TrayMenuItem::Type::Radio
                                                    ? QStringLiteral("radio")
                                                    : QStringLiteral("checkmark"));
        // A checkable item without a checked value is reported as off (0).
        p.insert(QStringLiteral("toggle-state"), item.checked.value_or(false) ? 1 : 0);
    }
    if (item.submenu)
        p.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    return p;
}

// Walks one level of the new menu: unchanged items cost a comparison of what their properties
// were made from; new and changed ones get their properties (and the changes to announce).
// Everything under a disabled submenu is disabled too: a host that keeps a submenu open, or
// reads it without opening it, shows its entries greyed.
void DBusMenuModel::visit(const TrayMenu& menu, int parent, bool parentDisabled, Changes& changes,
                          QList<int>& restructured) {
    QList<int> children;
    children.reserve(qsizetype(menu.size()));
    for (const TrayMenuItemPtr& item : menu) {
        children << item->id;
        auto it = m_nodes.find(item->id);
        const bool isNew = it == m_nodes.end();
        if (isNew)
            it = m_nodes.insert(item->id, Node());
        Node& node = *it;
        const bool submenu = item->submenu.has_value();
        const bool disabled = parentDisabled || item->disabled;
        // Read before node.submenu is overwritten below, since the branch after the update still
        // needs the old answer.
        const bool wasSubmenu = !isNew && node.submenu;
        if (!isNew && node.parent != parent && node.parent >= 0)
            restructured << node.parent; // moved out of another menu
        node.parent = parent;
        node.item = item;
        node.seen = m_handOver;
        if (isNew || node.label != item->label || node.type != item->type || node.disabled != disabled ||
            node.checked != item->checked || node.submenu != submenu) {
            QVariantMap properties = propertiesOf(*item, disabled);
            if (!isNew) {
                QVariantMap updated;
                // A key the old map lacks yields an invalid QVariant here and so counts as
                // updated. Disabling an item gives updated {enabled: false}; enabling it again
                // gives removed [enabled].
                for (auto p = properties.constBegin(); p != properties.constEnd(); ++p)
                    if (node.properties.value(p.key()) != p.value())
                        updated.insert(p.key(), p.value());
                QStringList removed;
                for (auto p = node.properties.constBegin(); p != node.properties.constEnd(); ++p)
                    if (!properties.contains(p.key()))
                        removed << p.key();
                if (!updated.isEmpty())
                    changes.updated << qMakePair(item->id, updated);
                if (!removed.isEmpty())
                    changes.removed << qMakePair(item->id, removed);
            }
            // Replaced only now, because both loops above read the old map.
            node.properties = std::move(properties);
            node.label = item->label;
            node.type = item->type;
            node.disabled = disabled;
            node.checked = item->checked;
            node.submenu = submenu;
        }
        // (node is not used past this point: visiting the submenu may move every node)
        if (submenu) {
            visit(*item->submenu, item->id, disabled, changes, restructured);
        } else if (wasSubmenu) {
            // No longer a submenu (even an empty one): its layout changed.
            m_nodes[item->id].children.clear();
            // This item's level is not visited, so the comparison of child lists at the end of
            // visit cannot report it.
            restructured << item->id;
        }
    }
    // Looked up only after the loop, as the insertions in it can move nodes. The comparison
    // respects order: children 1, 2 becoming 2, 1 is a change of structure.
    Node& self = m_nodes[parent];
    if (self.children != children) {
        restructured << parent;
        self.children = std::move(children);
    }
}

// The order is that of the hash, not of the menu.
QList<int> DBusMenuModel::ids() const {
    return m_nodes.keys();
}

// Null for an unknown id. The pointer leads into the hash, so it must not be kept across a
// setMenu, which may move or erase nodes.
const DBusMenuModel::Node* DBusMenuModel::node(int id) const {
    auto it = m_nodes.constFind(id);
    return it == m_nodes.constEnd() ? nullptr : &*it;
}

std::optional<QStringList> DBusMenuModel::asked(const QStringList& names) {
    if (names.isEmpty())
        return std::nullopt;
    // Must hold every key that propertiesOf can insert, or a request naming the missing one would
    // lose it. Asking for "label", "foo", "label" gives just "label"; asking for "foo" alone gives
    // an empty list, which means no properties, unlike nullopt.
    static const QStringList known{QStringLiteral("type"),         QStringLiteral("label"),
                                   QStringLiteral("enabled"),      QStringLiteral("toggle-type"),
                                   QStringLiteral("toggle-state"), QStringLiteral("children-display")};
    QStringList out;
    for (const QString& name : known)
        if (names.contains(name))
            out << name;
    return out;
}

QVariantMap DBusMenuModel::filtered(const QVariantMap& properties, const QStringList* names) {
    if (!names)
        return properties;
    QVariantMap out;
    for (const QString& name : *names)
        if (auto it = properties.constFind(name); it != properties.constEnd())
            out.insert(name, *it);
    return out;
}

// An item counts as its own ancestor, so repeated ids do no harm. With 5 and 7 both in submenu 2,
// the first climb collects 5, 2, 0 and the second goes from 7 to 2, which is the answer.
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
    ++m_handOver;
    // visit stamps items only; without this the sweep below would erase the root.
    m_nodes[0].seen = m_handOver;
    Changes changes;
    QList<int> restructured;
    visit(menu, 0, false, changes, restructured);
    // Items no longer in the menu go; the menus that held them were restructured above.
    for (auto it = m_nodes.begin(); it != m_nodes.end();) {
        if (it->seen != m_handOver)
            it = m_nodes.erase(it);
        else
            ++it;
    }
    // A menu can be listed because an item moved out of it and then be gone itself; it is skipped,
    // as the menu that held it is listed too. The first surviving id replaces -1, and each later
    // one can only widen the result towards the root.
    for (int id : restructured)
        if (m_nodes.contains(id))
            changes.layoutParent = changes.layoutParent < 0 ? id : commonAncestor(changes.layoutParent, id);
    // Changes of properties alone raise the revision as well; handing over an identical menu does
    // not.
    if (changes.any())
        ++m_revision;
    return changes;
}
