#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/common/CaptionFit.h"

// How a text held to one line is fitted to its box, for every view, so that no figure is
// ever shown cut to another figure ("was 24" for 247.40, "22269" for 2706222269): it shows
// whole, narrowed or smaller where that is enough, or visibly cut with the whole in its
// tool tip. Written once over the measurer each view supplies (CaptionFit.h).
namespace vadem::ui {

// What ends a label's caption cut short.
inline constexpr std::string_view kEllipsis = "\u2026";

struct LineFit {
    CaptionFit fit;
    // Bytes of the text drawn before kEllipsis (a label); npos: the whole text.
    std::size_t kept = std::string_view::npos;
    // Not all of the text shows: the whole goes into the control's tool tip.
    bool cut = false;
    friend bool operator==(const LineFit&, const LineFit&) = default;
};

// A price, an id, a count: a text with a digit and no blank.
bool isFigure(std::string_view text);

// A label's caption. A Latin caption in a box one line high stays on its line: whole as
// designed, else narrowed (down to kNarrowestStretch), else narrowest and smaller (down to
// kSmallestSize), else cut: its longest start that fits, narrowest, with kEllipsis after
// it. Any other caption as fitCaption fits it.
LineFit fitLabel(std::string_view text, bool arabic, int width, int height,
                 const CaptionMeasurer& measure);

// The text of a one-line box with `width` pixels for its text. A figure shows whole: as
// designed, else narrowed, else narrowest and smaller (down to kLastResortSize). A text
// still too wide keeps the designed font and is cut: the box shows its start while the
// focus is elsewhere (its end, where the caret is, while the user types).
LineFit fitBox(std::string_view text, int width, const CaptionMeasurer& measure);

// What a label draws: its caption, or the start kept and kEllipsis.
std::string shownText(std::string_view text, const LineFit& fit);

// The tool tip of a control whose text shows cut: the whole text, then the control's own
// tip on a line of its own, or that tip alone where it already gives the whole text.
std::string cutToolTip(std::string_view text, std::string_view tip);

}  // namespace vadem::ui
