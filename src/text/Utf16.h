#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

// The models count characters; the toolkits' text widgets count UTF-16 units (QString,
// the Win32 controls' wide strings). The two differ beyond the first plane, where a
// character takes a pair of units.
namespace vadem::utf16 {

template <class Unit>
bool pairAt(std::basic_string_view<Unit> s, std::size_t i) {
    return s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
           s[i + 1] <= 0xDFFF;
}

// The unit at which character number `characters` starts (the size when there are fewer).
template <class Unit>
int toUnits(std::basic_string_view<Unit> s, int characters) {
    std::size_t i = 0;
    for (; i < s.size() && characters > 0; --characters)
        i += pairAt(s, i) ? 2 : 1;
    return static_cast<int>(i);
}

// How many characters the first `units` units hold.
template <class Unit>
int toCharacters(std::basic_string_view<Unit> s, int units) {
    int n = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(units, 0)) && i < s.size(); ++n)
        i += pairAt(s, i) ? 2 : 1;
    return n;
}

}  // namespace vadem::utf16
