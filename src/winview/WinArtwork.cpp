#include "winview/WinArtwork.h"

#include <cmath>
#include <string>

#include "winview/WinHandles.h"
#include "winview/WinText.h"

namespace vadem::winview {
namespace {

constexpr int kRenderedAt = 2;  // the larger bitmaps' scale over 96 dpi

// A bitmap resource read where the system mapped the program's file: its header and
// pixels, never copied into a bitmap object of its own (the intro alone is 4 MB at
// twice its size).
struct Picture {
    const BITMAPINFO* info = nullptr;
    const void* bits = nullptr;
    int width = 0, height = 0;
};

Picture picture(std::string_view name, bool designedSize) {
    std::string id = "ART_";
    for (char c : name)
        id += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (designedSize) id += "_1X";
    const HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, wide(id).c_str(), MAKEINTRESOURCEW(2) /* RT_BITMAP */);
    if (!found) return {};
    const auto* info = static_cast<const BITMAPINFO*>(LockResource(LoadResource(module, found)));
    if (!info) return {};
    const BITMAPINFOHEADER& h = info->bmiHeader;
    DWORD colours = h.biClrUsed;
    if (colours == 0 && h.biBitCount <= 8) colours = 1U << h.biBitCount;
    if (h.biCompression == BI_BITFIELDS) colours += 3;
    Picture p;
    p.info = info;
    p.bits = reinterpret_cast<const char*>(info) + h.biSize + colours * sizeof(RGBQUAD);
    p.width = static_cast<int>(h.biWidth);
    p.height = static_cast<int>(std::abs(h.biHeight));
    return p;
}

}  // namespace

bool hasArtwork(std::string_view name) {
    return picture(name, false).info != nullptr;
}

void paintArtwork(HDC dc, std::string_view name, int dpi, double scale) {
    const double factor = scale * dpi / 96.0;
    // At the designed size the pixels are copied as they are.
    if (std::abs(factor - 1.0) < 1e-9) {
        const Picture p = picture(name, true);
        if (p.info) {
            SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(p.width), static_cast<DWORD>(p.height),
                              0, 0, 0, static_cast<UINT>(p.height), p.bits, p.info, DIB_RGB_COLORS);
            return;
        }
    }
    const Picture p = picture(name, false);
    if (!p.info) return;
    const int width = static_cast<int>(p.width * factor / kRenderedAt + 0.5);
    const int height = static_cast<int>(p.height * factor / kRenderedAt + 0.5);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, 0, 0, width, height, 0, 0, p.width, p.height, p.bits, p.info, DIB_RGB_COLORS,
                  SRCCOPY);
}

Icon programIcon(int size) {
    return Icon(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0)));
}

}  // namespace vadem::winview
