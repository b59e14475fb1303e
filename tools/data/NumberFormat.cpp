// How a spreadsheet shows a number by its cell's number format: what a workbook's cells are
// read as, so that an import takes what the user saw.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "data/WorkbookReader.h"

namespace vadem::data {
namespace {

// Lower-cases ASCII letters only and returns every other byte unchanged, so letters in any other
// encoding are never folded.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// 15 significant digits, as spreadsheets keep them; whole numbers below 10^15 in full, the
// rest in the form "1.5E-05".
std::string general(double x) {
    // Whole numbers below 10^15 are written in fixed form with no decimals (42.0 gives "42");
    // everything else takes 15 significant digits, and an exponent from to_chars such as "1.5e-05"
    // is rewritten as "1.5E-05".
    char buf[64];
    if (std::floor(x) == x && std::fabs(x) < 1e15) {
        auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 0);
        return std::string(buf, r.ptr);
    }
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
    std::string out(buf, r.ptr);
    const std::size_t e = out.find('e');
    if (e == std::string::npos) return out;
    // The substring skips the 'e' and its sign; the sign is put back from out[e + 1], and a
    // one-digit exponent is padded to two.
    std::string exponent = out.substr(e + 2);
    if (exponent.size() < 2) exponent.insert(0, "0");
    return out.substr(0, e) + "E" + out[e + 1] + exponent;
}

// The sections of a format code, split at semicolons outside quotes and brackets.
std::vector<std::string_view> sections(std::string_view code) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    bool quoted = false;
    int bracket = 0;
    // A backslash skips the next character, so an escaped semicolon never splits; a semicolon
    // inside quotes or brackets never splits either, so "0.00;[Red]-0.00;\"-\"" gives three
    // sections.
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == '\\') {
            ++i;
        } else if (c == '[') {
            ++bracket;
        } else if (c == ']' && bracket > 0) {
            --bracket;
        } else if (c == ';' && bracket == 0) {
            out.push_back(code.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last section is always pushed, so even an empty code gives one empty section, and
    // formatNumber can read parts[0] without a check.
    out.push_back(code.substr(start));
    return out;
}

// A format split into literal text and codes: each token is either literal (to write as it
// is) or a run of one code letter ("yyyy", "0.00").
struct Token {
    // Holds literal text, or a code run such as "yyyy", "[h", "ampm" or ".00".
    std::string text;
    bool literal = true;
};

// With `date` false, only quotes, escapes, '_', '*' and brackets are handled; digit placeholders,
// points and letters stay inside literal runs, which is where formatFixed looks for them.
std::vector<Token> tokens(std::string_view section, bool date) {
    std::vector<Token> out;
    // Adjacent pieces of literal text join into one token, so a quoted string next to a plain
    // character stays a single run.
    auto literal = [&](std::string_view s) {
        if (out.empty() || !out.back().literal) out.push_back({"", true});
        out.back().text += s;
    };
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '"') {
            // An unclosed quote takes the rest of the section as literal text; setting i to the
            // closing quote lets the loop's increment step past it.
            const std::size_t close = section.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? section.size() : close;
            literal(section.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '\\' && i + 1 < section.size()) {
            literal(section.substr(++i, 1));
        } else if (c == '_' && i + 1 < section.size()) {
            literal(" ");  // room for a character: a blank
            ++i;
        } else if (c == '*' && i + 1 < section.size()) {
            ++i;  // a fill to the cell's width: nothing in text
        } else if (c == '[') {
            // A bracket with '$' keeps the text between '$' and the first '-' ("[$USD-409]" gives
            // "USD"); an elapsed-time bracket becomes a "[h", "[m" or "[s" token in date mode; any
            // other bracket, such as a colour, yields nothing.
            const std::size_t close = section.find(']', i);
            const std::size_t end = close == std::string_view::npos ? section.size() : close;
            const std::string_view inside = section.substr(i + 1, end - i - 1);
            if (!inside.empty() && inside[0] == '$') {
                literal(inside.substr(1, inside.find('-') == std::string_view::npos
                                             ? std::string_view::npos
                                             : inside.find('-') - 1));
            } else if (date && !inside.empty() &&
                       (lower(inside[0]) == 'h' || lower(inside[0]) == 'm' ||
                        lower(inside[0]) == 's')) {
                out.push_back({"[" + std::string(1, lower(inside[0])), false});  // elapsed
            }
            i = end;
        } else if (date && (lower(c) == 'y' || lower(c) == 'm' || lower(c) == 'd' ||
                            lower(c) == 'h' || lower(c) == 's' || lower(c) == 'e')) {
            // Letters are lower-cased and a run of one letter is merged, so "MMM" and "mmm" both
            // become "mmm"; an 'e' run is turned into "yyyy".
            std::string run(1, lower(c));
            while (i + 1 < section.size() && lower(section[i + 1]) == lower(c))
                run += lower(section[++i]);
            if (run[0] == 'e') run = "yyyy";
            out.push_back({run, false});
        } else if (date && (section.substr(i, 5) == "AM/PM" || section.substr(i, 5) == "am/pm")) {
            // Only "AM/PM" or "am/pm" spelled in one case are recognised; adding 4 here plus the
            // loop's increment consumes all five characters.
            out.push_back({"ampm", false});
            i += 4;
        } else if (date && (section.substr(i, 3) == "A/P" || section.substr(i, 3) == "a/p")) {
            out.push_back({"ap", false});
            i += 2;
        } else if (date && c == '.' && i + 1 < section.size() && section[i + 1] == '0') {
            std::string run = ".";
            while (i + 1 < section.size() && section[i + 1] == '0')
                run += section[++i];
            out.push_back({run, false});
        } else {
            literal(section.substr(i, 1));
        }
    }
    return out;
}

// A date code is any y, d, h, s or m outside quotes, escapes and brackets, or a bracket that opens
// with h, m or s. An 'e' does not count, so "0.00E+00" stays numeric, and an unclosed bracket ends
// the scan with false.
bool isDateFormat(std::string_view section) {
    // Code letters outside quotes, escapes and brackets (but elapsed-time brackets count).
    bool quoted = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == '[') {
            const std::size_t close = section.find(']', i);
            if (close == std::string_view::npos) return false;
            const char first = close > i + 1 ? lower(section[i + 1]) : '\0';
            if (first == 'h' || first == 'm' || first == 's') return true;
            i = close;
        } else {
            const char l = lower(c);
            if (l == 'y' || l == 'd' || l == 'h' || l == 's' || l == 'm') return true;
        }
    }
    return false;
}

// Pads only single-digit values: 5 gives "05", and 123 stays "123".
std::string twoDigits(long long n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

// Year, month and day of a count of days from 1970-01-01 (Howard Hinnant's algorithm).
std::array<long long, 3> civil(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    // Months are counted from March here, so January and February belong to the following year,
    // which is what the added 1 accounts for.
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
// Index 0 is Sunday, matching the weekday arithmetic in formatDate.
constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

std::string formatDate(double serial, std::string_view section, bool date1904) {
    // Serials below 0, or at or above the bound, are not turned into dates; they are written as
    // plain numbers instead.
    if (serial < 0 || serial >= 2958466) return general(serial);  // shown as ####
    long long days = static_cast<long long>(std::floor(serial));
    // The time of day is rounded to whole seconds. A fraction near 1 can round to 86400, and that
    // value is carried into the next day, so hour never reaches 24; 0.75 gives 64800 seconds,
    // which is 18:00:00.
    long long seconds = std::llround((serial - static_cast<double>(days)) * 86400.0);
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    std::array<long long, 3> ymd{};
    long long weekday = 0;
    // Days from 1970-01-01: 1904-01-01 is -24107; serial 1 of the 1900 system is 1900-01-01,
    // which counts a 29 February 1900 that was not (serial 60).
    if (date1904) {
        ymd = civil(days - 24107);
        // C++ '%' can be negative, so 11 is added before the second modulo. Day 0 gives 11 % 7 =
        // 4, Thursday; day -6 gives (-6 + 11) % 7 = 5, Friday.
        weekday = ((days - 24107) % 7 + 11) % 7;
    } else if (days == 60) {
        ymd = {1900, 2, 29};
        // Index 3 in kDays is Wednesday.
        weekday = 3;
    } else {
        // Serials before 60 get one extra day to cover the nonexistent leap day. Serial 1 gives 1
        // - 25569 + 1 = -25567, which is 1900-01-01, and serial 61 gives -25508, which is
        // 1900-03-01.
        const long long unixDays = days - 25569 + (days < 60 ? 1 : 0);
        ymd = civil(unixDays);
        weekday = (unixDays % 7 + 11) % 7;
    }
    const std::vector<Token> parts = tokens(section, true);
    // A single AM/PM or A/P token switches every hour token in the section to a 12-hour clock.
    bool twelve = false;
    for (const Token& t : parts)
        twelve = twelve || t.text == "ampm" || t.text == "ap";
    const long long hour = seconds / 3600, minute = seconds / 60 % 60, second = seconds % 60;
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Token& t = parts[i];
        if (t.literal) {
            out += t.text;
            continue;
        }
        const char kind = t.text[0];
        const std::size_t n = t.text.size();
        if (kind == 'y') {
            out += n <= 2 ? twoDigits(ymd[0] % 100) : std::to_string(ymd[0]);
        } else if (kind == 'm') {
            // Minutes after an hour or before seconds; the month otherwise.
            bool minutes = false;
            // Walks backward from i - 1 with `k-- > 0`; only the nearest non-literal token
            // decides. "h:mm" therefore reads minutes, while the forward scan makes "mm:ss" read
            // minutes and leaves "m/d/yyyy" as a month.
            for (std::size_t k = i; k-- > 0;) {
                if (parts[k].literal) continue;
                minutes = parts[k].text[0] == 'h' || parts[k].text == "[h";
                break;
            }
            for (std::size_t k = i + 1; k < parts.size() && !minutes; ++k) {
                if (parts[k].literal) continue;
                minutes = parts[k].text[0] == 's';
                break;
            }
            // Only one or two letters can mean minutes; "mmm" after an hour is still a month name.
            // Five letters give the month's initial, three give its first three letters, and four
            // or six or more give the full name.
            if (minutes && n <= 2) {
                out += n == 2 ? twoDigits(minute) : std::to_string(minute);
            } else if (n == 1) {
                out += std::to_string(ymd[1]);
            } else if (n == 2) {
                out += twoDigits(ymd[1]);
            } else if (n == 3) {
                out += std::string(kMonths[ymd[1] - 1]).substr(0, 3);
            } else if (n == 5) {
                out += kMonths[ymd[1] - 1][0];
            } else {
                out += kMonths[ymd[1] - 1];
            }
        } else if (kind == 'd') {
            // One or two letters give the day of the month; three give an abbreviated weekday, and
            // four or more give the full weekday.
            if (n == 1) {
                out += std::to_string(ymd[2]);
            } else if (n == 2) {
                out += twoDigits(ymd[2]);
            } else if (n == 3) {
                out += std::string(kDays[weekday]).substr(0, 3);
            } else {
                out += kDays[weekday];
            }
        } else if (kind == 'h') {
            long long h = hour;
            // On a 12-hour clock, hours 0 and 12 both show as 12, and 13 shows as 1.
            if (twelve) h = h % 12 == 0 ? 12 : h % 12;
            out += n >= 2 ? twoDigits(h) : std::to_string(h);
        } else if (kind == 's') {
            out += n >= 2 ? twoDigits(second) : std::to_string(second);
        } else if (t.text == "[h") {
            // Elapsed hours include whole days, so serial 1.5 gives 1 * 24 + 12 = "36"; "[m" and
            // "[s" extend the same total.
            out += std::to_string(days * 24 + hour);
        } else if (t.text == "[m") {
            out += std::to_string((days * 24 + hour) * 60 + minute);
        } else if (t.text == "[s") {
            out += std::to_string(((days * 24 + hour) * 60 + minute) * 60 + second);
        } else if (t.text == "ampm") {
            out += hour < 12 ? "AM" : "PM";
        } else if (t.text == "ap") {
            out += hour < 12 ? "A" : "P";
        } else if (kind == '.') {
            // Seconds were rounded to a whole number, so the fraction always shows as zeros.
            out += "." + std::string(n - 1, '0');  // fractions of a second: rounded away
        }
    }
    return out;
}

constexpr std::size_t kMaxDecimals = 30;
constexpr std::size_t kMaxFormatText = 255;  // a spreadsheet's longest format code

// A number as the decimal a spreadsheet keeps of it: 15 significant digits, d.ddd... times
// 10 to `exponent`. A spreadsheet shows and rounds this decimal, not the binary value: 2.675
// is 2.67499999999999982... in binary, and shows as 2.68 with two decimals.
struct Decimal {
    // Holds at most 15 digits. 2.675 becomes "267500000000000" with exponent 0, read as
    // 2.67500000000000.
    std::string digits;  // without the point; "0" for zero
    int exponent = 0;
};

// Precision 14 in scientific form gives one digit before the point and 14 after, 15 significant
// digits in all; zero and a failed conversion both give {"0", 0}.
Decimal decimalOf(double x) {
    if (x == 0) return {"0", 0};
    char buf[64];  // "1.79769313486232e+308" at most
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    if (r.ec != std::errc()) return {"0", 0};
    const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = text.find('e');
    Decimal d;
    for (char c : text.substr(0, e)) {
        if (c != '.') d.digits += c;
    }
    // from_chars for integers does not accept a leading '+', so that sign is skipped; a '-' is
    // left for the parse.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    d.exponent);
    return d;
}

// The decimal written with `places` decimals, rounded half away from zero on its digits.
std::string fixedDigits(const Decimal& d, std::size_t places) {
    // With a negative exponent, leading zeros are prefixed: 0.05 (digits "5...", exponent -2)
    // gives fraction "05...".
    std::string whole, fraction;
    if (d.exponent >= 0) {
        const auto wholeDigits = static_cast<std::size_t>(d.exponent) + 1;
        whole = d.digits.substr(0, wholeDigits);
        whole.resize(wholeDigits, '0');
        if (wholeDigits < d.digits.size()) fraction = d.digits.substr(wholeDigits);
    } else {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    }
    // Rounding looks only at the first dropped digit. 2.675 at two places has fraction "675...",
    // rounds up, and "267" becomes "268", written as "2.68".
    const bool up = fraction.size() > places && fraction[places] >= '5';
    fraction.resize(places, '0');
    std::string all = whole + fraction;
    if (up) {
        std::size_t i = all.size();
        // A carry runs through trailing nines. For 9.996 at two places, "999" becomes "000", a "1"
        // is inserted, and wholeSize = 4 - 2 = 2 gives "10.00".
        while (i > 0 && all[i - 1] == '9')
            all[--i] = '0';
        if (i == 0) {
            all.insert(0, "1");
        } else {
            ++all[i - 1];
        }
    }
    const std::size_t wholeSize = all.size() - places;
    return places == 0 ? all : all.substr(0, wholeSize) + "." + all.substr(wholeSize);
}

// "0", "0.00", "#,##0.00", "0%", "0.00E+00", with literal text around the number.
std::string formatFixed(double x, std::string_view section) {
    // Tokens are built without date codes, so '0', '#', '?', '.', ',' and 'E' reach this loop
    // inside literal text.
    const std::vector<Token> parts = tokens(section, false);
    std::string prefix, suffix, pattern;
    bool seenNumber = false;
    for (const Token& t : parts) {
        // Placeholders inside literal runs: the tokens keep them there for numbers.
        for (std::size_t i = 0; i < t.text.size(); ++i) {
            const char c = t.text[i];
            // A point, a comma or an E followed by a sign counts as a placeholder only once a
            // digit placeholder has been seen, so text before the number keeps these characters.
            const bool placeholder =
                t.literal &&
                (c == '0' || c == '#' || c == '?' || (seenNumber && (c == '.' || c == ',')) ||
                 (seenNumber && (c == 'E' || c == 'e') && i + 1 < t.text.size() &&
                  (t.text[i + 1] == '+' || t.text[i + 1] == '-')));
            if (placeholder) {
                if (!suffix.empty()) {  // text between number parts: kept after the number
                    pattern += suffix;
                    suffix.clear();
                }
                seenNumber = true;
                pattern += c;
                if (c == 'E' || c == 'e') pattern += t.text[++i];
            } else if (c == '.' && !seenNumber && i + 1 < t.text.size() &&
                       (t.text[i + 1] == '0' || t.text[i + 1] == '#')) {
                seenNumber = true;
                pattern += c;
            } else {
                (seenNumber ? suffix : prefix) += c;
                // Each '%' in the text scales the value by 100: 0.125 with "0.0%" becomes 12.5 and
                // shows as "12.5%".
                if (c == '%') x *= 100;
            }
        }
    }
    // A section with no placeholders shows only its text, and the value is dropped.
    if (pattern.empty()) return prefix + suffix;  // a format of text alone
    const std::size_t e = pattern.find_first_of("Ee");
    const std::string mantissa = pattern.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const std::string whole = mantissa.substr(0, point);
    const std::string decimals = point == std::string::npos ? "" : mantissa.substr(point + 1);
    auto count = [](const std::string& s, const char* set) {
        std::size_t n = 0;
        for (char c : s)
            n += std::string_view(set).find(c) != std::string_view::npos ? 1 : 0;
        return n;
    };
    // Spreadsheets take no more than 30 decimals in a format; more would overflow nothing
    // here, but show digits no spreadsheet shows.
    const std::size_t minDecimals = std::min(count(decimals, "0?"), kMaxDecimals);
    const std::size_t maxDecimals = std::min(count(decimals, "0#?"), kMaxDecimals);
    const std::size_t minWhole = std::min(count(whole, "0?"), kMaxFormatText);
    const bool thousands = whole.find(',') != std::string::npos;
    const bool negative = x < 0;
    const Decimal shown = decimalOf(std::fabs(x));
    int exponent = 0;
    std::string digits;
    // The mantissa is rounded with exponent 0 so that one digit stands before the point. 12345
    // with "0.00E+00" gives "1.23" and exponent 4, shown as "1.23E+04".
    if (e != std::string::npos) {
        exponent = shown.digits == "0" ? 0 : shown.exponent;
        digits = fixedDigits({shown.digits, 0}, maxDecimals);
        // When rounding carries into a second whole digit, the exponent goes up by one and the
        // mantissa becomes 1 with the same number of decimals.
        if (digits.size() > 1 && digits[1] != '.') {  // 9.995 rounded up to 10.00
            ++exponent;
            digits = fixedDigits({"1", 0}, maxDecimals);
        }
    } else {
        digits = fixedDigits(shown, maxDecimals);
    }
    std::string intPart = digits.substr(0, digits.find('.'));
    std::string fracPart =
        digits.find('.') == std::string::npos ? "" : digits.substr(digits.find('.') + 1);
    // Trailing zeros are trimmed back to the number of required decimals; "0.0#" with 2.5 shows
    // "2.5".
    while (fracPart.size() > minDecimals && fracPart.back() == '0')
        fracPart.pop_back();
    // A zero whole part with no required whole digits is dropped, so "#.##" with 0.5 gives ".5".
    if (intPart == "0" && minWhole == 0) intPart.clear();
    if (intPart.size() < minWhole) intPart.insert(0, minWhole - intPart.size(), '0');
    if (thousands) {
        // Inserts from the right every three digits: "1234567" becomes "1234,567" and then
        // "1,234,567".
        for (std::size_t i = intPart.size(); i > 3; i -= 3)
            intPart.insert(i - 3, ",");
    }
    std::string number = intPart;
    if (!fracPart.empty() || decimals.find('.') != std::string::npos ||
        point != std::string::npos) {
        // The point is written only when there are fraction digits or required decimals, so "#.##"
        // with 3 gives "3" with no point.
        if (!fracPart.empty() || minDecimals > 0) number += "." + fracPart;
    }
    if (e != std::string::npos) {
        // The substring skips the E and its sign. A '-' is written for a negative exponent; a '+'
        // appears only when the pattern has one.
        const std::string expPattern = pattern.substr(e + 2);
        std::string expDigits = std::to_string(std::abs(exponent));
        const std::size_t expWidth = std::min(count(expPattern, "0"), kMaxFormatText);
        if (expDigits.size() < expWidth) expDigits.insert(0, expWidth - expDigits.size(), '0');
        number += std::string(1, pattern[e]) +
                  (exponent < 0 ? "-" : (pattern[e + 1] == '+' ? "+" : "")) + expDigits;
    }
    // The minus sign is placed before any prefix text, so a prefix of "$" with -5 gives "-$5".
    return (negative ? "-" : "") + prefix + number + suffix;
}

}  // namespace

// Ids that are not listed, including ones this switch leaves out, fall back to "General"; 37/38
// and 39/40 share one code each.
std::string_view builtinFormat(int id) {
    switch (id) {
        case 0:
            return "General";
        case 1:
            return "0";
        case 2:
            return "0.00";
        case 3:
            return "#,##0";
        case 4:
            return "#,##0.00";
        case 9:
            return "0%";
        case 10:
            return "0.00%";
        case 11:
            return "0.00E+00";
        case 14:
            return "m/d/yyyy";
        case 15:
            return "d-mmm-yy";
        case 16:
            return "d-mmm";
        case 17:
            return "mmm-yy";
        case 18:
            return "h:mm AM/PM";
        case 19:
            return "h:mm:ss AM/PM";
        case 20:
            return "h:mm";
        case 21:
            return "h:mm:ss";
        case 22:
            return "m/d/yyyy h:mm";
        case 37:
        case 38:
            return "#,##0 ;(#,##0)";
        case 39:
        case 40:
            return "#,##0.00;(#,##0.00)";
        case 45:
            return "mm:ss";
        case 46:
            return "[h]:mm:ss";
        case 47:
            return "mm:ss.0";
        case 48:
            return "##0.0E+0";
        case 49:
            return "@";
        default:
            return "General";
    }
}

std::string formatNumber(std::string_view stored, std::string_view code, bool date1904) {
    double x = 0;
    // Stored text that is not entirely a finite number, including text with a leading '+', is
    // returned unchanged.
    auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), x);
    if (ec != std::errc() || end != stored.data() + stored.size() || !std::isfinite(x)) {
        return std::string(stored);
    }
    const std::vector<std::string_view> parts = sections(code);
    std::string_view section = parts[0];
    bool absolute = false;
    // A negative value takes the second section if one exists and is not empty, and is then
    // formatted without its sign, since that section's own text shows the sign, for example
    // "(#,##0)".
    if (x < 0 && parts.size() >= 2 && !parts[1].empty()) {
        section = parts[1];
        absolute = true;
    } else if (x == 0 && parts.size() >= 3) {
        section = parts[2];
    }
    std::string folded;
    for (char c : section)
        folded += lower(c);
    // "General" in any letter case, an empty section, or any '@' text placeholder gives the
    // general form of the number.
    if (folded.empty() || folded == "general" || folded.find('@') != std::string::npos) {
        return general(x);
    }
    // The date check runs on the chosen section. A negative serial that reaches formatDate is
    // written in general form there.
    if (isDateFormat(section)) return formatDate(x, section, date1904);
    std::string out = formatFixed(absolute ? std::fabs(x) : x, section);
    return out;
}

}  // namespace vadem::data
