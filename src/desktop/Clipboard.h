#pragma once

#include <QString>

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // True once the desktop holds `text` as its clipboard; false when it refused it (a Wayland
    // compositor takes a selection only after an input event in a surface of the client's own,
    // and a tray menu's click happens in the panel).
    virtual bool setText(const QString& text) = 0;
};
