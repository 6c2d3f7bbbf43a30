#pragma once
// The tray menu as the controller builds it and the tray facility shows it.

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct TrayMenuItem;

// Items are shared: the controller keeps some of them in its own fields and changes them in
// place; the change reaches the tray with the next hand-over of the whole menu.
using TrayMenuItemPtr = std::shared_ptr<TrayMenuItem>;
using TrayMenu = std::vector<TrayMenuItemPtr>;

struct TrayMenuItem {
    // Radio: a check mark, one of a group.
    enum class Type { Normal, Separator, Submenu, Checkbox, Radio };

    int id = 0;  // unique per item made; clicks are reported by it
    QString key; // the controller's name for the item; null: none
    Type type = Type::Normal;
    QString label;               // null: shown empty
    QString toolTip;             // null: none
    std::optional<bool> checked; // check mark of a Checkbox or Radio item
    bool disabled = false;       // greyed out, cannot be clicked
    std::optional<TrayMenu> submenu;
    // Run by the tray facility when the item is clicked, with the item; it may change the
    // item's mark, which the facility then shows.
    std::function<void(TrayMenuItem&)> clickAction;

    // A fresh id for every item made in the process.
    static int nextId() {
        static int id = 0;
        return ++id;
    }
    // Whether the item carries a check mark.
    bool checkable() const { return type == Type::Checkbox || type == Type::Radio; }
    // An item with a fresh id; a Checkbox or Radio starts unchecked.
    static std::shared_ptr<TrayMenuItem> make(const QString& key, Type type, const QString& label,
                                              bool disabled = false) {
        auto made = std::make_shared<TrayMenuItem>();
        made->id = nextId();
        made->key = key;
        made->type = type;
        made->label = label;
        made->disabled = disabled;
        if (made->checkable())
            made->checked = false;
        return made;
    }

    // Whether `item` is in `menu` with neither it nor any entry above it disabled: a disabled
    // submenu disables everything under it, whatever a host that kept it open sends.
    static bool reachable(const TrayMenu& menu, const TrayMenuItem* item) {
        for (const TrayMenuItemPtr& entry : menu) {
            if (entry.get() == item)
                return !entry->disabled;
            if (entry->submenu && !entry->disabled && reachable(*entry->submenu, item))
                return true;
        }
        return false;
    }

    // A click, whichever tray shows the menu: an item that is not reachable in `menu` does
    // nothing; else its action runs, then `handOver` when the action changed the mark (the menu
    // is handed over again), else `restate` (a shell that flips a mark by itself shows the
    // model's again).
    static void click(const TrayMenu& menu, const std::shared_ptr<TrayMenuItem>& item,
                      const std::function<void()>& handOver, const std::function<void()>& restate) {
        if (!item || !reachable(menu, item.get()))
            return;
        const std::optional<bool> before = item->checked;
        if (item->clickAction)
            item->clickAction(*item);
        if (item->checked != before)
            handOver();
        else
            restate();
    }
};
