/*
 * Writes and reads JSON string literals and writes doubles as short text. quote() escapes only
 * what JSON requires and passes every other byte through unchanged, so UTF-8 is neither checked
 * nor altered. parseString() decodes one literal at the start of its input and reports how many
 * bytes it took, so the caller can check what follows it.
 */
#include "Json.h"

#include <charconv>
#include <cstdio>

#include "text/Utf8.h"

namespace vadem::json {

std::string quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", u);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

namespace {

// Reads four hex digits at `at`, in either case. from_chars must take all four, so "12G4" or fewer
// than four bytes left give nullopt.
std::optional<unsigned> hex4(std::string_view in, std::size_t at) {
    if (at + 4 > in.size()) return std::nullopt;
    unsigned v = 0;
    auto res = std::from_chars(in.data() + at, in.data() + at + 4, v, 16);
    if (res.ptr != in.data() + at + 4) return std::nullopt;
    return v;
}

}  // namespace

std::optional<std::string> parseString(std::string_view in, std::size_t& consumed) {
    if (in.empty() || in[0] != '"') return std::nullopt;
    std::string out;
    std::size_t i = 1;
    while (i < in.size()) {
        char c = in[i];
        if (c == '"') {
            consumed = i + 1;
            return out;
        }
        // A raw control byte inside the literal is refused, as JSON allows such bytes only when
        // escaped.
        if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        // A backslash as the literal's last byte leaves the literal unterminated.
        if (i + 1 >= in.size()) return std::nullopt;
        char e = in[i + 1];
        i += 2;
        switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                auto v = hex4(in, i);
                if (!v) return std::nullopt;
                i += 4;
                char32_t cp = *v;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (i + 6 > in.size() || in[i] != '\\' || in[i + 1] != 'u') return std::nullopt;
                    auto lo = hex4(in, i + 2);
                    if (!lo || *lo < 0xDC00 || *lo > 0xDFFF) return std::nullopt;
                    i += 6;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (*lo - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return std::nullopt;
                }
                utf8::append(out, cp);
                break;
            }
            default:
                return std::nullopt;
        }
    }
    // The input ran out before the closing quote.
    return std::nullopt;
}

std::string number(double value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

}  // namespace vadem::json
