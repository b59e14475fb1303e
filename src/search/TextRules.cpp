#include "search/TextRules.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace vadem::search {

std::string foldAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = foldAscii(c);
    return out;
}

bool contains(std::string_view text, std::string_view needle) {
    if (text.empty()) return false;
    if (needle.empty()) return true;
    auto it = std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                          [](char a, char b) { return foldAscii(a) == foldAscii(b); });
    return it != text.end();
}

bool beginsWith(std::string_view text, std::string_view prefix) {
    if (text.empty()) return false;
    if (prefix.size() > text.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return foldAscii(a) == foldAscii(b); });
}

double leadingNumber(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    }
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    std::string number = s.substr(0, i);
    if (number.back() == '.') number.pop_back();  // "7." reads as 7
    if (number.size() > 1 && number[0] == '-' && number[1] == '.') number.insert(1, "0");
    if (number[0] == '.') number.insert(0, "0");
    double value = 0.0;
    auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too many digits for a double: overflow when the whole part has a non-zero
        // digit, otherwise underflow to zero.
        bool negative = number[0] == '-';
        std::string_view whole(number);
        whole = whole.substr(0, whole.find('.'));
        bool big = whole.find_first_of("123456789") != std::string_view::npos;
        if (!big) return negative ? -0.0 : 0.0;
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    }
    return value;
}

int countPlusSigns(std::string_view text) {
    if (text.empty()) return 0;
    // "+" is one byte and never part of a multi-byte character, so counting bytes up to
    // the last one examines exactly the characters before the last.
    return static_cast<int>(std::count(text.begin(), text.end() - 1, '+'));
}

}  // namespace vadem::search
