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
    int id = 0;                  // unique per item made; clicks are reported by it
    QString key;                 // the controller's name for the item; null: none
    QString type;                // "normal", "separator", "submenu", "checkbox" or "radio" (one of a group)
    QString label;               // null: shown empty
    QString toolTip;             // null: none
    std::optional<bool> checked; // check mark of a "checkbox" or "radio" item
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
    bool checkable() const { return type == QLatin1String("checkbox") || type == QLatin1String("radio"); }
    // An item with a fresh id; a "checkbox" or "radio" starts unchecked.
    static std::shared_ptr<TrayMenuItem> make(const QString& key, const QString& type, const QString& label,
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
};
