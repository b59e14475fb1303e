#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vadem::ui {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

enum class ControlKind { TextBox, ListBox, ComboBox, Label, Panel, Button };
enum class Align { Left, Center, Right };

// Place and size in twips, relative to the parent (the window's client area for
// top-level controls).
struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// What the view needs to draw a control, as the design tables give it. Missing colours
// mean the system's colour for that kind of control; an empty font name means the
// window's default font.
struct Look {
    std::optional<Rgb> back;
    std::optional<Rgb> fore;
    std::string font;  // "Arabic Transparent", "MS Sans Serif", "Akhbar MT" or ""
    double size = 0;   // points; 0 = the window's default size
    bool bold = true;
    Align align = Align::Left;
    bool transparent = false;  // labels drawn without their own background
    bool border = false;       // single border (labels, panels)
    bool autoSize = false;     // a label as wide as its caption (its left edge stays)
    std::string tip;           // tool tip
};

}  // namespace vadem::ui
