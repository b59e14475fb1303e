#pragma once

namespace vadem::view {

// A picture rendered at build time (tools/art), as premultiplied ARGB32 pixels, row after
// row: what the view draws at the picture's designed size instead of its SVG source.
struct ArtPixels {
    const char* name;
    int width;
    int height;
    const unsigned char* pixels;
};

extern const ArtPixels kArtPixels[];
extern const int kArtPixelsCount;

}  // namespace vadem::view
