#pragma once

#include <QRect>
#include <cmath>

#include "ui/controls/Design.h"

namespace vadem::view {

// The design's screen setting: 15 twips per pixel. Qt scales the whole window on
// high-density screens, so the view works in these logical pixels only.
inline constexpr double kTwipsPerPixel = 15.0;

inline int twipsToPixels(int twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

// Each edge is rounded on its own, so that controls that touch in twips touch on screen
// and gaps do not drift along a row.
inline QRect twipsToPixels(const ui::Rect& r) {
    const int left = twipsToPixels(r.left);
    const int top = twipsToPixels(r.top);
    const int right = twipsToPixels(r.left + r.width);
    const int bottom = twipsToPixels(r.top + r.height);
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace vadem::view
