#include "winview/WinText.h"

#include <windows.h>

#include <algorithm>

namespace vadem::winview {
namespace {

bool pairAt(std::wstring_view s, std::size_t i) {
    return s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
           s[i + 1] <= 0xDFFF;
}

}  // namespace

std::wstring wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string utf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

bool hasArabic(std::wstring_view text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) {
        return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
               (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
    });
}

bool hasLatin(std::wstring_view text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) {
        return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
    });
}

bool readsRightToLeft(std::wstring_view text) {
    for (wchar_t c : text) {
        if (hasArabic(std::wstring_view(&c, 1))) return true;
        if (hasLatin(std::wstring_view(&c, 1))) return false;
    }
    return false;
}

int toUtf16(std::wstring_view s, int characters) {
    std::size_t i = 0;
    for (; i < s.size() && characters > 0; --characters)
        i += pairAt(s, i) ? 2 : 1;
    return static_cast<int>(i);
}

int toCharacters(std::wstring_view s, int utf16) {
    int n = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(utf16, 0)) && i < s.size(); ++n)
        i += pairAt(s, i) ? 2 : 1;
    return n;
}

}  // namespace vadem::winview
