#pragma once

#include <QString>
#include <optional>
#include <string_view>

class QKeyEvent;

namespace vadem::view {

// The text a key press types in the program's own input layout: the character the
// physical key gives there, found by the native scan code (the X keycode), or by the Qt
// key where the platform reports no scan code. Nothing for keys the layout does not
// type with (editing and movement keys, the keypad) and for shortcuts with Ctrl, Alt or
// Meta: those keep their usual meaning.
std::optional<QString> layoutText(const QKeyEvent& event, std::string_view layoutId);

}  // namespace vadem::view
