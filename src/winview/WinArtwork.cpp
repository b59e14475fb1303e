#include "winview/WinArtwork.h"

#include <map>
#include <string>

#include "winview/WinHandles.h"
#include "winview/WinText.h"

namespace vadem::winview {
namespace {

constexpr int kRenderedAt = 2;  // the bitmaps' scale over 96 dpi

HBITMAP bitmap(std::string_view name) {
    // Loaded once per picture: panels repaint often.
    static std::map<std::string, Bitmap, std::less<>> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        std::string id = "ART_";
        for (char c : name)
            id += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        auto* b = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), wide(id).c_str(),
                                                  IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        it = cache.emplace(std::string(name), Bitmap(b)).first;
    }
    return it->second.get();
}

}  // namespace

bool hasArtwork(std::string_view name) {
    return bitmap(name) != nullptr;
}

void paintArtwork(HDC dc, std::string_view name, int dpi, double scale) {
    HBITMAP b = bitmap(name);
    if (!b) return;
    BITMAP info{};
    GetObjectW(b, sizeof info, &info);
    const MemoryDC source(dc);
    const Selected selected(source.get(), b);
    const double factor = scale * dpi / (96.0 * kRenderedAt);
    const int width = static_cast<int>(info.bmWidth * factor + 0.5);
    const int height = static_cast<int>(info.bmHeight * factor + 0.5);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, 0, 0, width, height, source.get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
}

Icon programIcon(int size) {
    return Icon(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0)));
}

}  // namespace vadem::winview
