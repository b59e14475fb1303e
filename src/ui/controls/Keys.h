#pragma once

#include <string>

namespace vadem::ui {

// A key press as the windows see it, whatever the platform: the key, the modifiers held,
// and for a character key the character the key gives on a US keyboard (lower case), so
// that shortcuts and list typing do not depend on the input layout in force.
enum class Key {
    Tab,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Enter,
    Space,
    Esc,
    F3,
    Shift,  // a modifier key itself: chords such as Alt+Shift
    Ctrl,
    Alt,
    Character,
};

struct KeyPress {
    Key key = Key::Esc;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    std::string character;  // Key::Character only

    // Alt+Shift or Ctrl+Shift, from either side and in either order: the switch between
    // the two input layouts.
    bool isLayoutSwitch() const {
        switch (key) {
            case Key::Shift:
                return (alt || ctrl) && !(alt && ctrl);
            case Key::Alt:
            case Key::Ctrl:
                return shift && !(alt && ctrl);
            default:
                return false;
        }
    }
};

}  // namespace vadem::ui
