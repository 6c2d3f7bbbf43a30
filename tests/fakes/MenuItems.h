#pragma once
// Menu model items made by hand, as the tray facilities get them.

#include "desktop/TrayMenu.h"

inline TrayMenuItemPtr menuItem(const QString& key, const QString& type, const QString& label,
                                bool disabled = false) {
    auto i = std::make_shared<TrayMenuItem>();
    i->id = TrayMenuItem::nextId();
    i->key = key;
    i->type = type;
    i->label = label;
    i->disabled = disabled;
    if (type == QLatin1String("checkbox"))
        i->checked = false;
    return i;
}
