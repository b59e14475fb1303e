#pragma once

#include <string_view>

#include "text/Utf8.h"

namespace vadem::utf8 {

// A letter of a script written right to left (Arabic, Hebrew and their presentation forms).
inline bool isRightToLeftLetter(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFC);
}

// A letter of a script written left to right that the program meets: Latin (with its
// accented forms), Greek, Cyrillic.
inline bool isLeftToRightLetter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7) ||
           (c >= 0x0370 && c <= 0x052F) || (c >= 0x1E00 && c <= 0x1EFF);
}

// The reading direction of a caption, a label or a message box: its first letter decides
// (digits, blanks and signs have none), so an English status line quoting Arabic input keeps
// its order and an Arabic message quoting a product's name reads right to left. Every view
// lays text out by this one rule.
inline bool readsRightToLeft(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = next(text, i);
        if (isRightToLeftLetter(c)) return true;
        if (isLeftToRightLetter(c)) return false;
    }
    return false;
}

}  // namespace vadem::utf8
