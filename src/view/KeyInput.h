#pragma once

#include <QString>
#include <optional>
#include <string_view>

#include "ui/controls/Keys.h"

class QKeyEvent;

namespace vadem::view {

// The text a key press types in the program's own input layout: the character the
// physical key gives there, found by the native scan code (the X keycode), or by the Qt
// key where the platform reports no scan code. Nothing for keys the layout does not
// type with (editing and movement keys, the keypad) and for shortcuts with Ctrl, Alt or
// Meta: those keep their usual meaning.
std::optional<QString> layoutText(const QKeyEvent& event, std::string_view layoutId);

// The key for the window model, which decides whose it is: Tab, the arrows and pages,
// Enter, Space, Esc, F3, a modifier, and a character key by its US character. Nothing for
// the keypad and the keys the windows have no name for (the box keeps them).
std::optional<ui::KeyPress> windowKey(const QKeyEvent& event);

// The desktop's own layout switch (a key that selects another keyboard group): the
// desktop does the switching, the program takes it as the user's switch.
bool isDesktopLayoutSwitch(const QKeyEvent& event);

// The keyboard group the X server reports with a key event (0 to 3); -1 elsewhere.
int keyboardGroup(const QKeyEvent& event);

}  // namespace vadem::view
