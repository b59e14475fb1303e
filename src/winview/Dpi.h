#pragma once

#include <windows.h>

#include <algorithm>
#include <cmath>

#include "ui/controls/Design.h"

namespace vadem::winview {

// The design's screen setting: 15 twips per pixel at 96 dots per inch. Here the design is
// drawn at the monitor's own density, so a twip is 1/1440 inch on every screen.
inline constexpr int kTwipsPerInch = 1440;
// The density the design was drawn at.
inline constexpr int kDesignDpi = 96;
// Sent when a window moves to a monitor of another density, or the density changes.
inline constexpr UINT kDpiChangedMessage = 0x02E0;  // WM_DPICHANGED

// Makes the process aware of each monitor's density (per monitor, v2 where the system has
// it; the system's density on Windows before 8.1), so that a window moved to a monitor of
// another scale is drawn anew there, sharp. The functions are looked up when called: the
// program still starts where they are missing.
void becomeDpiAware();
// The density of the screen's device context (the primary monitor's, or the system's).
int screenDpi();
// The density of the monitor `hwnd` is on; the screen's where the system cannot tell.
int windowDpi(HWND hwnd);

struct PixelRect {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

inline int twipsToPixels(int twips, int dpi, double scale = 1.0) {
    return static_cast<int>(std::lround(twips * scale * dpi / kTwipsPerInch));
}

// Each edge is rounded on its own, so that controls that touch in twips touch on screen.
inline PixelRect twipsToPixels(const ui::Rect& r, int dpi, double scale = 1.0) {
    const int left = twipsToPixels(r.left, dpi, scale);
    const int top = twipsToPixels(r.top, dpi, scale);
    return {left, top, twipsToPixels(r.left + r.width, dpi, scale) - left,
            twipsToPixels(r.top + r.height, dpi, scale) - top};
}

// The factor a window is drawn at so that it fits the screen's free area: 1 when it fits,
// else the largest that does, the same across and down.
inline double fitScale(int clientWidth, int clientHeight, int frameWidth, int frameHeight,
                       int availableWidth, int availableHeight) {
    if (clientWidth <= 0 || clientHeight <= 0 || availableWidth <= 0 || availableHeight <= 0)
        return 1.0;
    const double across = double(availableWidth - frameWidth) / clientWidth;
    const double down = double(availableHeight - frameHeight) / clientHeight;
    return std::clamp(std::min(across, down), 0.25, 1.0);
}

// Points at the monitor's density, as a font height (negative: the character height).
inline int fontHeight(double points, int dpi, double scale = 1.0) {
    return -static_cast<int>(std::lround(points * scale * dpi / 72.0));
}

}  // namespace vadem::winview
