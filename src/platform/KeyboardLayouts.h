#pragma once

#include <string_view>

// The program's own input layouts, by physical key. Keys are named by their X keycode
// (the Linux evdev code + 8; the H key is 43), which is what the system reports for a
// key whatever keymap the user has chosen, so a key press can be turned into the
// character the same key gives in the chosen layout.
namespace vadem::platform::keyboard {

// The text the key gives in the layout ("00000409" or "00000401") at the shift level;
// Caps Lock shifts the Latin letters of the English layout only (the Arabic letters have
// no case). Empty when the layout is unknown or the key is not one of its character keys.
// Some Arabic keys give two characters (lam and an alef), as that layout does.
std::string_view keyText(std::string_view layoutId, int keycode, bool shift, bool capsLock = false);

// The key that gives the ASCII character `ch` on a US keyboard, at either shift level
// (letters in either case); 0 when none does. Lets a key known only by its character
// (no keycode reported) be placed on the keyboard.
int usKeycodeFor(char32_t ch);

}  // namespace vadem::platform::keyboard
