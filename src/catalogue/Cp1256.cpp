#include "catalogue/Cp1256.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "text/Utf8.h"

namespace vadem::cp1256 {
namespace {

// Upper half of Windows-1256 (bytes 0x80 to 0xFF); the lower half is ASCII.
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0679, 0x2039, 0x0152, 0x0686, 0x0698, 0x0688,  //
    0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x06A9, 0x2122, 0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA,  //
    0x00A0, 0x060C, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  //
    0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  //
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  //
    0x00B8, 0x00B9, 0x061B, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x061F,  //
    0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627,  //
    0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F,  //
    0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x00D7,  //
    0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643,  //
    0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7,  //
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0649, 0x064A, 0x00EE, 0x00EF,  //
    0x064B, 0x064C, 0x064D, 0x064E, 0x00F4, 0x064F, 0x0650, 0x00F7,  //
    0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2,  //
};

// (code point, byte) sorted by code point, for encoding.
std::array<std::pair<char16_t, unsigned char>, 128> makeReverse() {
    std::array<std::pair<char16_t, unsigned char>, 128> r{};
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        r[i] = {kHigh[i], static_cast<unsigned char>(0x80 + i)};
    }
    std::sort(r.begin(), r.end());
    return r;
}

}  // namespace

char32_t toUnicode(unsigned char byte) {
    return byte < 0x80 ? byte : kHigh[byte - 0x80U];
}

namespace {

// The UTF-8 bytes of every upper-half byte, worked out when the program is compiled: the
// loader decodes every cell of the register at start-up. (Every upper-half character is
// below U+10000: two or three bytes.)
struct Utf8High {
    std::array<std::array<char, 3>, 128> bytes{};
    std::array<unsigned char, 128> size{};
};

constexpr Utf8High makeUtf8High() {
    Utf8High t;
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        const char32_t cp = kHigh[i];
        if (cp < 0x800) {
            t.bytes[i] = {static_cast<char>(0xC0 | (cp >> 6)),
                          static_cast<char>(0x80 | (cp & 0x3F)), 0};
            t.size[i] = 2;
        } else {
            t.bytes[i] = {static_cast<char>(0xE0 | (cp >> 12)),
                          static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                          static_cast<char>(0x80 | (cp & 0x3F))};
            t.size[i] = 3;
        }
    }
    return t;
}

constexpr Utf8High kUtf8High = makeUtf8High();

// The length of the run of ASCII bytes at the start of `bytes`, eight bytes at a time.
std::size_t asciiRun(std::string_view bytes) {
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & 0x8080808080808080ULL) break;
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80)
        ++i;
    return i;
}

// Whether every byte is below 0x80: eight at a time, without a branch on what they hold
// (a cell of the register is short, and most are ASCII throughout).
bool allAscii(std::string_view bytes) {
    std::uint64_t seen = 0;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        seen |= word;
    }
    for (; i < bytes.size(); ++i)
        seen |= static_cast<unsigned char>(bytes[i]);
    return (seen & 0x8080808080808080ULL) == 0;
}

}  // namespace

std::size_t decodedSize(std::string_view bytes) {
    if (allAscii(bytes)) return bytes.size();
    std::size_t n = 0;
    while (!bytes.empty()) {
        const std::size_t run = asciiRun(bytes);
        n += run;
        if (run == bytes.size()) break;
        n += kUtf8High.size[static_cast<unsigned char>(bytes[run]) - 0x80U];
        bytes.remove_prefix(run + 1);
    }
    return n;
}

std::size_t decodeTo(char* out, std::string_view bytes) {
    char* const start = out;
    while (!bytes.empty()) {
        // Runs of ASCII, the bulk of the register, go over in one piece.
        const std::size_t run = asciiRun(bytes);
        std::memcpy(out, bytes.data(), run);
        out += run;
        if (run == bytes.size()) break;
        const auto b = static_cast<unsigned char>(bytes[run]) - 0x80U;
        std::memcpy(out, kUtf8High.bytes[b].data(), kUtf8High.size[b]);
        out += kUtf8High.size[b];
        bytes.remove_prefix(run + 1);
    }
    return static_cast<std::size_t>(out - start);
}

std::string decode(std::string_view bytes) {
    std::string out(decodedSize(bytes), '\0');
    decodeTo(out.data(), bytes);
    return out;
}

std::optional<std::string> encode(std::string_view text, std::string* badChar) {
    static const auto reverse = makeReverse();
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t start = i;
        char32_t cp = utf8::next(text, i);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        auto it = std::lower_bound(reverse.begin(), reverse.end(), cp,
                                   [](const auto& p, char32_t c) { return p.first < c; });
        if (cp > 0xFFFF || it == reverse.end() || it->first != cp) {
            if (badChar) *badChar = std::string(text.substr(start, i - start));
            return std::nullopt;
        }
        out += static_cast<char>(it->second);
    }
    return out;
}

}  // namespace vadem::cp1256
