/*
 * Converts between the models' UTF-8 and the UTF-16 that Win32 takes, and classifies wide text by
 * the letters it holds. Each conversion asks the system twice: first for the length, then to fill
 * a buffer of exactly that size. Right-to-left reading is judged by converting back to UTF-8 so
 * the program's one rule decides. Position conversions pass straight through to the utf16 helpers.
 */
#include "winview/WinText.h"

#include <windows.h>

#include <algorithm>

#include "text/Direction.h"
#include "text/Utf16.h"

namespace vadem::winview {

std::wstring wide(std::string_view utf8) {
    // Empty input returns at once, so the sizing call never gets a zero length.
    if (utf8.empty()) return {};
    // With a null output buffer the call returns only the number of UTF-16 units needed, and that
    // sizes `out`.
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string utf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    // Same two-pass pattern: the first call counts the UTF-8 bytes, the second writes them into
    // `out`.
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

bool hasArabic(std::wstring_view text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) {
        // The Arabic, Arabic Supplement and both Arabic Presentation Forms blocks; one character
        // from any of them is enough.
        return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
               (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
    });
}

bool hasLatin(std::wstring_view text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) {
        // Only ASCII letters count, so accented Latin letters do not make this true.
        return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
    });
}

bool readsRightToLeft(std::wstring_view text) {
    // Going through UTF-8 makes the controls use the same rule as the models, at the cost of one
    // conversion per call.
    return utf8::readsRightToLeft(utf8(text));
}

int toUtf16(std::wstring_view s, int characters) {
    return utf16::toUnits(s, characters);
}

int toCharacters(std::wstring_view s, int utf16) {
    return utf16::toCharacters(s, utf16);
}

}  // namespace vadem::winview
