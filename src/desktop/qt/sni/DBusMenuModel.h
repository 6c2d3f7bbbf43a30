#pragma once
// The tray menu as DBusMenu (com.canonical.dbusmenu, version 3) shows it: item ids, properties
// and children, and what changed between two hand-overs of the menu model. No D-Bus here: the
// exporter (DBusMenuExporter) puts it on the bus.
//
// Ids are the menu model's own item ids (never reused in a run); the root is 0. Properties
// at their default (enabled, visible, type "standard") are left out, as the protocol allows.

#include "desktop/TrayMenu.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class DBusMenuModel {
public:
    struct Node {
        int parent = -1;
        QVariantMap properties;
        QList<int> children;
        TrayMenuItemPtr item; // null for the root
        // What the properties were made from, so that an unchanged item costs a comparison.
        QString label;
        TrayMenuItem::Type type = TrayMenuItem::Type::Normal;
        bool disabled = false; // itself, or a submenu above it
        std::optional<bool> checked;
        bool submenu = false;
        unsigned seen = 0; // the hand-over that last had this item
    };

    // What one hand-over changed.
    struct Changes {
        // A structure changed (items added, removed, moved): the smallest item holding every such
        // change, or -1 when the structure is as it was.
        int layoutParent = -1;
        // Items that were there before whose properties changed: the new values of the changed
        // properties, and the properties that went back to their default.
        QList<QPair<int, QVariantMap>> updated;
        QList<QPair<int, QStringList>> removed;
        bool any() const { return layoutParent >= 0 || !updated.isEmpty() || !removed.isEmpty(); }
    };

    DBusMenuModel();

    Changes setMenu(const TrayMenu& menu);
    unsigned revision() const { return m_revision; }
    const Node* node(int id) const;
    QList<int> ids() const; // every item's, the root's (0) included
    // What a caller's list of property names asks for: every property (an empty list: nothing),
    // else the names that an item of this model can have, each once. Any caller on the bus may
    // send 100,000 names: they cost one pass, not one per item.
    static std::optional<QStringList> asked(const QStringList& names);
    // The properties of an item: all of them without `names`, else only those named.
    static QVariantMap filtered(const QVariantMap& properties, const QStringList* names);
    // A label as DBusMenu shows it: '_' marks a mnemonic, so a literal one is doubled.
    static QString label(const QString& text);

private:
    static QVariantMap propertiesOf(const TrayMenuItem& item, bool disabled);
    void visit(const TrayMenu& menu, int parent, bool parentDisabled, Changes& changes,
               QList<int>& restructured);
    int commonAncestor(int a, int b) const;

    QHash<int, Node> m_nodes;
    unsigned m_revision = 1;
    unsigned m_handOver = 0;
};
