#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Texts travel through the logic as UTF-8. The rules of the program count characters,
// never bytes, so these helpers are the one place that knows the difference.
namespace vadem::utf8 {

inline bool isContinuation(unsigned char c) {
    return (c & 0xC0U) == 0x80U;
}

// Number of characters (code points); a malformed byte counts as one character.
inline std::size_t length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) {
        if (!isContinuation(c)) ++n;
    }
    return n;
}

// Byte length of the character that starts at s[i] (1 for malformed bytes).
inline std::size_t charSize(std::string_view s, std::size_t i) {
    std::size_t j = i + 1;
    while (j < s.size() && isContinuation(static_cast<unsigned char>(s[j])))
        ++j;
    return j - i;
}

// Byte offset of the character numbered `n` (from 0); the text's size when it has no more.
inline std::size_t offsetOf(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    for (; i < s.size() && n > 0; --n)
        i += charSize(s, i);
    return i;
}

// Splits a text into its characters, each as its own UTF-8 string.
inline std::vector<std::string> characters(std::string_view s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = charSize(s, i);
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Drops the last character; an empty text stays empty.
inline void popBack(std::string& s) {
    if (s.empty()) return;
    std::size_t i = s.size() - 1;
    while (i > 0 && isContinuation(static_cast<unsigned char>(s[i])))
        --i;
    s.erase(i);
}

// The first character as a text of its own (empty for an empty text).
inline std::string_view firstChar(std::string_view s) {
    return s.empty() ? s : s.substr(0, charSize(s, 0));
}

inline void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one code point at s[i], advancing i; returns U+FFFD for malformed input.
inline char32_t next(std::string_view s, std::size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = charSize(s, i);
    char32_t cp = 0xFFFD;
    if (n == 1 && c < 0x80) {
        cp = c;
    } else if (n == 2 && (c & 0xE0U) == 0xC0U) {
        cp = ((c & 0x1FU) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3FU);
    } else if (n == 3 && (c & 0xF0U) == 0xE0U) {
        cp = ((c & 0x0FU) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3FU) << 6) |
             (static_cast<unsigned char>(s[i + 2]) & 0x3FU);
    } else if (n == 4 && (c & 0xF8U) == 0xF0U) {
        cp = ((c & 0x07U) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3FU) << 12) |
             ((static_cast<unsigned char>(s[i + 2]) & 0x3FU) << 6) |
             (static_cast<unsigned char>(s[i + 3]) & 0x3FU);
    }
    i += n;
    return cp;
}

}  // namespace vadem::utf8
