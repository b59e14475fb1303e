#pragma once

#include "ui/common/CaptionFit.h"

// Layout numbers every view draws the design with, beside the design tables' own.
namespace vadem::ui::layout {

// The entries an open combo box list shows before it scrolls.
inline constexpr int kComboVisibleRows = 8;
// The room a button's caption leaves to the button's edges, both sides together, in pixels.
inline constexpr int kButtonInsetX = 8;
inline constexpr int kButtonInsetY = 4;
// The room a label sized to its caption keeps beside it, within its frame, in pixels.
inline constexpr int kLabelPadding = 4;

// The narrowest a label sized to its caption may be: its caption (`captionWidth` pixels
// across at its natural width) drawn at the narrowest stretch, with its frame (`frame`
// pixels a side) and padding. It grows to that from its designed width, never shrinks.
constexpr int narrowestCaptionedWidth(int captionWidth, int frame) {
    const int natural = captionWidth + 2 * frame + kLabelPadding;
    return (natural * kNarrowestStretch + 99) / 100;
}

}  // namespace vadem::ui::layout
