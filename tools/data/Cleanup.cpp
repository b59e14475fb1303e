/*
 * Cleans one imported cell. Blanks at its ends are dropped when they include more than spaces, and
 * in UTF-8 text each Latin letter with marks or a stroke that Windows-1256 cannot encode becomes
 * the ASCII letter kBase gives for it. cleanCell trims first and then walks the text with
 * decodeAt. For each character it asks baseLetter for a replacement, found by binary search over
 * kBase, and keeps any character that cp1256::encode accepts.
 */
#include "data/Cleanup.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "catalogue/Cp1256.h"

namespace vadem::data {
namespace {

// Latin letters from U+00C0 to U+024F whose canonical decomposition is an ASCII letter and
// marks, and the few with a stroke that have none (ł, ø, đ, ı, ...): the letter a reader
// still recognises the name by. Sorted by code point.
constexpr std::pair<char32_t, char> kBase[] = {
    {0x00C0, 'A'}, {0x00C1, 'A'}, {0x00C2, 'A'}, {0x00C3, 'A'}, {0x00C4, 'A'}, {0x00C5, 'A'},
    {0x00C7, 'C'}, {0x00C8, 'E'}, {0x00C9, 'E'}, {0x00CA, 'E'}, {0x00CB, 'E'}, {0x00CC, 'I'},
    {0x00CD, 'I'}, {0x00CE, 'I'}, {0x00CF, 'I'}, {0x00D1, 'N'}, {0x00D2, 'O'}, {0x00D3, 'O'},
    {0x00D4, 'O'}, {0x00D5, 'O'}, {0x00D6, 'O'}, {0x00D8, 'O'}, {0x00D9, 'U'}, {0x00DA, 'U'},
    {0x00DB, 'U'}, {0x00DC, 'U'}, {0x00DD, 'Y'}, {0x00E0, 'a'}, {0x00E1, 'a'}, {0x00E2, 'a'},
    {0x00E3, 'a'}, {0x00E4, 'a'}, {0x00E5, 'a'}, {0x00E7, 'c'}, {0x00E8, 'e'}, {0x00E9, 'e'},
    {0x00EA, 'e'}, {0x00EB, 'e'}, {0x00EC, 'i'}, {0x00ED, 'i'}, {0x00EE, 'i'}, {0x00EF, 'i'},
    {0x00F1, 'n'}, {0x00F2, 'o'}, {0x00F3, 'o'}, {0x00F4, 'o'}, {0x00F5, 'o'}, {0x00F6, 'o'},
    {0x00F8, 'o'}, {0x00F9, 'u'}, {0x00FA, 'u'}, {0x00FB, 'u'}, {0x00FC, 'u'}, {0x00FD, 'y'},
    {0x00FF, 'y'}, {0x0100, 'A'}, {0x0101, 'a'}, {0x0102, 'A'}, {0x0103, 'a'}, {0x0104, 'A'},
    {0x0105, 'a'}, {0x0106, 'C'}, {0x0107, 'c'}, {0x0108, 'C'}, {0x0109, 'c'}, {0x010A, 'C'},
    {0x010B, 'c'}, {0x010C, 'C'}, {0x010D, 'c'}, {0x010E, 'D'}, {0x010F, 'd'}, {0x0110, 'D'},
    {0x0111, 'd'}, {0x0112, 'E'}, {0x0113, 'e'}, {0x0114, 'E'}, {0x0115, 'e'}, {0x0116, 'E'},
    {0x0117, 'e'}, {0x0118, 'E'}, {0x0119, 'e'}, {0x011A, 'E'}, {0x011B, 'e'}, {0x011C, 'G'},
    {0x011D, 'g'}, {0x011E, 'G'}, {0x011F, 'g'}, {0x0120, 'G'}, {0x0121, 'g'}, {0x0122, 'G'},
    {0x0123, 'g'}, {0x0124, 'H'}, {0x0125, 'h'}, {0x0126, 'H'}, {0x0127, 'h'}, {0x0128, 'I'},
    {0x0129, 'i'}, {0x012A, 'I'}, {0x012B, 'i'}, {0x012C, 'I'}, {0x012D, 'i'}, {0x012E, 'I'},
    {0x012F, 'i'}, {0x0130, 'I'}, {0x0131, 'i'}, {0x0134, 'J'}, {0x0135, 'j'}, {0x0136, 'K'},
    {0x0137, 'k'}, {0x0139, 'L'}, {0x013A, 'l'}, {0x013B, 'L'}, {0x013C, 'l'}, {0x013D, 'L'},
    {0x013E, 'l'}, {0x0141, 'L'}, {0x0142, 'l'}, {0x0143, 'N'}, {0x0144, 'n'}, {0x0145, 'N'},
    {0x0146, 'n'}, {0x0147, 'N'}, {0x0148, 'n'}, {0x014C, 'O'}, {0x014D, 'o'}, {0x014E, 'O'},
    {0x014F, 'o'}, {0x0150, 'O'}, {0x0151, 'o'}, {0x0154, 'R'}, {0x0155, 'r'}, {0x0156, 'R'},
    {0x0157, 'r'}, {0x0158, 'R'}, {0x0159, 'r'}, {0x015A, 'S'}, {0x015B, 's'}, {0x015C, 'S'},
    {0x015D, 's'}, {0x015E, 'S'}, {0x015F, 's'}, {0x0160, 'S'}, {0x0161, 's'}, {0x0162, 'T'},
    {0x0163, 't'}, {0x0164, 'T'}, {0x0165, 't'}, {0x0166, 'T'}, {0x0167, 't'}, {0x0168, 'U'},
    {0x0169, 'u'}, {0x016A, 'U'}, {0x016B, 'u'}, {0x016C, 'U'}, {0x016D, 'u'}, {0x016E, 'U'},
    {0x016F, 'u'}, {0x0170, 'U'}, {0x0171, 'u'}, {0x0172, 'U'}, {0x0173, 'u'}, {0x0174, 'W'},
    {0x0175, 'w'}, {0x0176, 'Y'}, {0x0177, 'y'}, {0x0178, 'Y'}, {0x0179, 'Z'}, {0x017A, 'z'},
    {0x017B, 'Z'}, {0x017C, 'z'}, {0x017D, 'Z'}, {0x017E, 'z'}, {0x0180, 'b'}, {0x019A, 'l'},
    {0x01A0, 'O'}, {0x01A1, 'o'}, {0x01AF, 'U'}, {0x01B0, 'u'}, {0x01CD, 'A'}, {0x01CE, 'a'},
    {0x01CF, 'I'}, {0x01D0, 'i'}, {0x01D1, 'O'}, {0x01D2, 'o'}, {0x01D3, 'U'}, {0x01D4, 'u'},
    {0x01D5, 'U'}, {0x01D6, 'u'}, {0x01D7, 'U'}, {0x01D8, 'u'}, {0x01D9, 'U'}, {0x01DA, 'u'},
    {0x01DB, 'U'}, {0x01DC, 'u'}, {0x01DE, 'A'}, {0x01DF, 'a'}, {0x01E0, 'A'}, {0x01E1, 'a'},
    {0x01E6, 'G'}, {0x01E7, 'g'}, {0x01E8, 'K'}, {0x01E9, 'k'}, {0x01EA, 'O'}, {0x01EB, 'o'},
    {0x01EC, 'O'}, {0x01ED, 'o'}, {0x01F0, 'j'}, {0x01F4, 'G'}, {0x01F5, 'g'}, {0x01F8, 'N'},
    {0x01F9, 'n'}, {0x01FA, 'A'}, {0x01FB, 'a'}, {0x0200, 'A'}, {0x0201, 'a'}, {0x0202, 'A'},
    {0x0203, 'a'}, {0x0204, 'E'}, {0x0205, 'e'}, {0x0206, 'E'}, {0x0207, 'e'}, {0x0208, 'I'},
    {0x0209, 'i'}, {0x020A, 'I'}, {0x020B, 'i'}, {0x020C, 'O'}, {0x020D, 'o'}, {0x020E, 'O'},
    {0x020F, 'o'}, {0x0210, 'R'}, {0x0211, 'r'}, {0x0212, 'R'}, {0x0213, 'r'}, {0x0214, 'U'},
    {0x0215, 'u'}, {0x0216, 'U'}, {0x0217, 'u'}, {0x0218, 'S'}, {0x0219, 's'}, {0x021A, 'T'},
    {0x021B, 't'}, {0x021E, 'H'}, {0x021F, 'h'}, {0x0226, 'A'}, {0x0227, 'a'}, {0x0228, 'E'},
    {0x0229, 'e'}, {0x022A, 'O'}, {0x022B, 'o'}, {0x022C, 'O'}, {0x022D, 'o'}, {0x022E, 'O'},
    {0x022F, 'o'}, {0x0230, 'O'}, {0x0231, 'o'}, {0x0232, 'Y'}, {0x0233, 'y'},
};

// The six ASCII whitespace characters, tested directly so the result does not depend on the
// locale.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The code point of the UTF-8 character at s[i], and its size; 0 and 1 for a malformed byte.
std::pair<char32_t, std::size_t> decodeAt(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three, anything
    // else four, checked on the next line.
    std::size_t len = c < 0x80 ? 1 : (c & 0xE0U) == 0xC0U ? 2 : (c & 0xF0U) == 0xE0U ? 3 : 4;
    // A stray continuation byte, a lead byte of 0xF8 or more, or a sequence running past the end
    // yields {0, 1}, so the caller copies that one byte and moves on.
    if ((c & 0xC0U) == 0x80U || c >= 0xF8 || i + len > s.size()) return {0, 1};
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1FU) : len == 3 ? (c & 0x0FU) : (c & 0x07U);
    for (std::size_t k = 1; k < len; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0U) != 0x80U) return {0, 1};
        // Example: bytes 0xC5 0x84 give len 2 and cp 0x05, then (0x05 << 6) | 0x04 = 0x144.
        cp = (cp << 6) | (d & 0x3FU);
    }
    return {cp, len};
}

}  // namespace

// lower_bound needs kBase sorted by code point; an entry out of order makes lookups near it miss.
// A code point the table skips, such as 0xC6, gives '\0'.
char baseLetter(char32_t letter) {
    const auto* end = std::end(kBase);
    const auto* it =
        std::lower_bound(std::begin(kBase), end, letter,
                         [](const auto& entry, char32_t cp) { return entry.first < cp; });
    return it != end && it->first == letter ? it->second : '\0';
}

std::string cleanCell(std::string_view cell, bool utf8) {
    std::size_t end = cell.size();
    // Example: "Name\t" walks end back to 4; "Name  " walks back to 4 as well, and the next line
    // restores it.
    while (end > 0 && isBlank(cell[end - 1]))
        --end;
    // When the run cut off holds only spaces, end goes back to the full size. So trailing spaces
    // stay, and a run with a tab or line break goes whole, spaces included. A cell of nothing but
    // spaces stays as it is; a cell of blanks that holds a tab ends up empty.
    if (cell.find_first_not_of(' ', end) == std::string_view::npos) end = cell.size();
    cell = cell.substr(0, end);
    std::size_t start = 0;
    while (start < cell.size() && isBlank(cell[start]))
        ++start;
    // The same rule applies to the leading run; after an empty result both checks see nothing and
    // leave it empty.
    if (cell.substr(0, start).find_first_not_of(' ') == std::string_view::npos) start = 0;
    cell.remove_prefix(start);
    // Windows-1256 bytes are only trimmed, never decoded.
    if (!utf8) return std::string(cell);

    std::string out;
    out.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size();) {
        const auto [cp, size] = decodeAt(cell, i);
        const std::string_view ch = cell.substr(i, size);
        // Code points below 0xC0, including ASCII and malformed bytes decoded as 0, never reach
        // the table, whose first entry is 0xC0.
        const char base = cp >= 0xC0 ? baseLetter(cp) : '\0';
        // A letter the table knows is still kept when cp1256::encode accepts it, so only letters
        // the code page lacks lose their marks.
        if (base && !cp1256::encode(ch)) {
            out += base;
        } else {
            out += ch;
        }
        i += size;
    }
    return out;
}

}  // namespace vadem::data
