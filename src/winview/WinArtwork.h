#pragma once

#include <windows.h>

#include <string_view>

#include "winview/WinHandles.h"

namespace vadem::winview {

// The pictures travel as bitmap resources rendered from their SVG sources at build time,
// at the design's size and at twice it, so that they stay sharp up to 200 %. Resource
// names are "ART_" and the picture's name in capitals, "_1X" added for the designed size.
bool hasArtwork(std::string_view name);
// Draws the picture at its designed place (the panel's top left) and size at `dpi`.
void paintArtwork(HDC dc, std::string_view name, int dpi, double scale);
// The program's icon (resource 1) at the given size, for its owner to keep.
Icon programIcon(int size);

}  // namespace vadem::winview
