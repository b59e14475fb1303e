#pragma once

#include <string>
#include <string_view>

// The text rules every search shares. Letter case folds for A-Z only: the register is
// Windows-1256, whose only cased pairs are ASCII; Arabic has no case.
namespace vadem::search {

inline char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
std::string foldAscii(std::string_view s);

// *Contains*: needle anywhere in text, A-Z case folded. An empty needle is contained in
// every non-empty text; an empty text contains nothing.
bool contains(std::string_view text, std::string_view needle);

// *Begins with*, A-Z case folded, with the same rule for empty texts as contains().
bool beginsWith(std::string_view text, std::string_view prefix);

// `LeadingNumber`: blanks, tabs and line feeds are ignored anywhere; then the longest
// prefix of the form [-]digits[.digits] is read ("." is the only decimal point, a comma
// ends the number); anything else, and the empty text, is 0. No exponents, no hex,
// no leading "+".
double leadingNumber(std::string_view text);

// `CountPlusSigns`: the "+" signs among all characters but the last.
int countPlusSigns(std::string_view text);

}  // namespace vadem::search
