#pragma once

#include <windows.h>

#include <string>
#include <vector>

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

// The font of a control at the monitor's density: its own name, size and weight, or the
// window's where the design leaves them open. Fonts are made once per kind and kept for
// the program's life (a few dozen at most).
HFONT fontFor(const ui::Look& look, const ui::Look& windowLook, bool arabicText, int dpi,
              double scale, int stretch = 100, int sizePercent = 100, bool latinToo = false);

// The narrowest a caption is drawn, in percent of its natural width.
inline constexpr int kNarrowestStretch = 70;

// The font a caption is drawn in inside a box of `width` x `height` pixels. The stand-in
// Arabic faces are wider than the designed one: an Arabic caption that would not fit is
// drawn narrower (down to 70 %), and where even that loses words, a little smaller. A
// Latin caption keeps its font unless a single word just misses its box.
HFONT fittedFont(const ui::Look& look, const ui::Look& windowLook, const std::wstring& text,
                 int width, int height, int dpi, double scale);

}  // namespace vadem::winview
