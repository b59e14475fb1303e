#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/common/CaptionFit.h"
#include "ui/controls/Design.h"

namespace vadem::winview {

// The installed faces that stand for a designed one, in the order they are tried: the
// designed face itself where Windows has it, then faces that carry the text's script
// (Arabic when `arabicText`), as the Linux view substitutes them.
std::vector<std::wstring> candidateFaces(const std::string& designed, bool arabicText);

// Whether a face is installed (or named by the system's font substitutes).
bool faceInstalled(const std::wstring& face);

// The face a control's text is drawn in: the first installed candidate; for Arabic text
// that holds Latin letters too (a status line quoting what was typed), the first installed
// face that has the letters of both, where there is one (the system draws a text in one face).
std::wstring chooseFace(const std::string& designed, bool arabicText, bool latinToo = false);

// What a control's font is made from: its design and its window's, the density and scale
// it is drawn at, the script of its text, and how its caption is fitted.
struct FontRequest {
    const ui::Look& look;
    const ui::Look& windowLook;
    int dpi = 96;
    double scale = 1.0;
    bool arabicText = false;
    // Arabic text that holds Latin letters too (a status line quoting what was typed).
    bool latinToo = false;
    ui::CaptionFit fit{};
};

// The font of a control at the monitor's density: its own name, size and weight, or the
// window's where the design leaves them open. Fonts are made once per request and kept
// for the program's life (a few dozen per density).
HFONT fontFor(const FontRequest& request);

// The font a caption is drawn in inside a box of `width` x `height` pixels, fitted by the
// views' shared rule (ui::fitCaption). The script is the text's, whatever `designed` says.
HFONT fittedFont(FontRequest designed, std::wstring_view text, int width, int height);

// A label's caption fitted by the views' one-line rule (ui::fitLabel): its font, what the
// label draws, and whether that is cut. The script is the text's, as for fittedFont.
struct FittedLabel {
    HFONT font = nullptr;
    std::wstring shown;
    bool cut = false;
};
FittedLabel fittedLabel(FontRequest designed, std::wstring_view text, int width, int height);

// A one-line box's text fitted by the one-line rule (ui::fitBox) to the `room` pixels its
// text has: the font, in the box's designed script, and whether the text is cut.
struct FittedBox {
    HFONT font = nullptr;
    bool cut = false;
};
FittedBox fittedBox(FontRequest designed, std::wstring_view text, int room);

}  // namespace vadem::winview
