#pragma once

#include <QRect>
#include <QSize>
#include <algorithm>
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

// The factor a window of `client` pixels (with `frame` pixels of border and title around
// it) is drawn at so that it fits `available`: 1 when it fits, else the largest factor
// that makes it fit, the same across and down so that the design keeps its proportions.
inline double fitScale(QSize client, QSize frame, QSize available) {
    if (client.isEmpty() || available.isEmpty()) return 1.0;
    const double across = double(available.width() - frame.width()) / client.width();
    const double down = double(available.height() - frame.height()) / client.height();
    return std::clamp(std::min(across, down), 0.25, 1.0);
}

// Twips to pixels at a window's scale, each edge rounded on its own.
inline QRect twipsToPixels(const ui::Rect& r, double scale) {
    auto px = [scale](int twips) {
        return static_cast<int>(std::lround(twips * scale / kTwipsPerPixel));
    };
    const int left = px(r.left);
    const int top = px(r.top);
    return QRect(left, top, px(r.left + r.width) - left, px(r.top + r.height) - top);
}

}  // namespace vadem::view
