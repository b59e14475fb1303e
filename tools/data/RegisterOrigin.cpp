/*
 * Keeps a side file next to a register folder saying where the live register and the kept previous
 * generation came from. Each entry carries the stamp its folder had when the entry was written.
 * Reading returns an entry only while that folder's stamp is unchanged, so a folder replaced by
 * other means loses its origin. Helpers also date an input file and put an origin into words.
 */
#include "data/RegisterOrigin.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "base/Paths.h"
#include "files/Files.h"
#include "files/Generations.h"
#include "files/RegisterHome.h"
#include "files/SideFiles.h"

namespace vadem::data {
namespace fs = std::filesystem;

namespace {

// A file whose first line is not exactly this heading is ignored as a whole, so a change of format
// needs a new heading.
constexpr std::string_view kHeading = "vadem origins 2\n";
constexpr std::size_t kCap = std::size_t{64} * 1024;

// Empty fields are kept: `"a\t\tb"` gives `"a"`, `""`, `"b"`. Text ending in a separator gives a
// final empty field, which is how the last line feed yields an empty line that the field count
// then skips.
std::vector<std::string> split(std::string_view line, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const auto end = line.find(sep, start);
        out.emplace_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

// A field never holds the separators: a file name with a tab or line feed is written with
// blanks instead.
std::string field(std::string text) {
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

// The two lines, "live" and "kept", each with the stamp of the folder it describes. By
// place, not by stamp alone: two generations written in one second (file times are whole
// seconds on Windows) have the same stamp when their files are the same size.
struct Origins {
    std::optional<RegisterOrigin> live, kept;
};

Origins readAll(const fs::path& dir) {
    Origins out;
    auto bytes = files::readFile(originsFileOf(dir), kCap);
    // A missing or unreadable file, or one whose size exceeds `kCap`, gives no origins at all.
    if (!bytes || bytes->size > kCap) return out;
    std::string_view text = bytes->bytes;
    if (text.substr(0, kHeading.size()) != kHeading) return out;
    text.remove_prefix(kHeading.size());
    for (const std::string& line : split(text, '\n')) {
        const std::vector<std::string> f = split(line, '\t');
        // A later line of the same role replaces an earlier one.
        if (f.size() != 7 || (f[0] != "live" && f[0] != "kept")) continue;
        // Fields are read in the order `recordOrigins` writes them; rows is filled in below.
        RegisterOrigin o{f[1], f[2], f[3], f[4], f[5], 0};
        try {
            // A count that is not a number throws, and that line is skipped; text after leading
            // digits is ignored, so `"12x"` reads as 12.
            o.rows = static_cast<std::size_t>(std::stoul(f[6]));
        } catch (...) {
            continue;
        }
        (f[0] == "live" ? out.live : out.kept) = std::move(o);
    }
    return out;
}

std::string twoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// A date in a file's name, as authorities write editions: "07Dec2025", "2026-03-02",
// "20260302".
std::string dateInName(const std::string& name) {
    static constexpr std::array<std::string_view, 12> kMonths = {
        "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    auto digits = [&](std::size_t at, std::size_t n) {
        if (at + n > name.size()) return -1;
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (name[i] < '0' || name[i] > '9') return -1;
            v = v * 10 + (name[i] - '0');
        }
        return v;
    };
    auto date = [](int y, int m, int d) -> std::string {
        // Days are checked only against 1 to 31, not against the month's length.
        if (y < 1990 || y > 2100 || m < 1 || m > 12 || d < 1 || d > 31) return {};
        return std::to_string(y) + "-" + twoDigits(m) + "-" + twoDigits(d);
    };
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A match is tried only at the start of a run of digits, and the first match from the left
        // is returned.
        if (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9') continue;  // starts a number
        // DDMonYYYY
        if (const int d = digits(i, 2); d >= 0 && i + 9 <= name.size()) {
            std::string mon = name.substr(i + 2, 3);
            for (char& c : mon)
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            for (std::size_t m = 0; m < kMonths.size(); ++m) {
                if (mon != kMonths[m]) continue;
                if (std::string s = date(digits(i + 5, 4), static_cast<int>(m) + 1, d); !s.empty())
                    return s;
            }
        }
        // YYYY-MM-DD
        if (i + 10 <= name.size() && name[i + 4] == '-' && name[i + 7] == '-') {
            if (std::string s = date(digits(i, 4), digits(i + 5, 2), digits(i + 8, 2)); !s.empty())
                return s;
        }
        // YYYYMMDD
        if (digits(i, 8) >= 0 && digits(i + 8, 1) < 0) {
            if (std::string s = date(digits(i, 4), digits(i + 4, 2), digits(i + 6, 2)); !s.empty())
                return s;
        }
    }
    return {};
}

std::string localText(std::time_t t, bool withTime) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    std::string out = std::to_string(local.tm_year + 1900) + "-" + twoDigits(local.tm_mon + 1) +
                      "-" + twoDigits(local.tm_mday);
    if (withTime) out += " " + twoDigits(local.tm_hour) + ":" + twoDigits(local.tm_min);
    return out;
}

std::string grouped(std::size_t n) {
    std::string digits = std::to_string(n);
    // Commas go in from the right, so earlier inserts do not shift later positions: 1234567
    // becomes `"1234,567"`, then `"1,234,567"`.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

}  // namespace

fs::path originsFileOf(const fs::path& dir) {
    fs::path d = dir;
    // A trailing separator leaves an empty file name, so the parent is taken first: `"a/reg/"` and
    // `"a/reg"` both map to `"a/.reg.origins"`.
    if (d.filename().empty()) d = d.parent_path();
    return d.parent_path() / pathFromUtf8("." + pathToUtf8(d.filename()) + ".origins");
}

std::optional<RegisterOrigin> originOf(const fs::path& dir) {
    const std::string stamp = files::registerStamp(dir);
    std::optional<RegisterOrigin> o = readAll(dir).live;
    // A folder that gives no stamp never has an origin.
    if (stamp.empty() || !o || o->stamp != stamp) return std::nullopt;
    return o;
}

std::optional<RegisterOrigin> keptOriginOf(const fs::path& dir) {
    // The kept entry lives in this folder's origins file but is checked against the previous
    // generation's stamp.
    const std::string stamp = files::registerStamp(files::previousOf(dir));
    std::optional<RegisterOrigin> o = readAll(dir).kept;
    if (stamp.empty() || !o || o->stamp != stamp) return std::nullopt;
    return o;
}

Result<void> recordOrigins(const fs::path& dir, const std::optional<RegisterOrigin>& live,
                           const std::optional<RegisterOrigin>& kept) {
    std::string text(kHeading);
    // The origin is taken by copy, so the caller's stamp is untouched. Because the stamp is read
    // here, this must run after the folder is written, and a folder without a stamp gets no line.
    auto line = [&](const char* role, RegisterOrigin o, const fs::path& folder) {
        o.stamp = files::registerStamp(folder);
        if (o.stamp.empty()) return;
        text += std::string(role) + "\t" + field(o.stamp) + "\t" + field(o.how) + "\t" +
                field(o.file) + "\t" + field(o.fileDate) + "\t" + field(o.when) + "\t" +
                std::to_string(o.rows) + "\n";
    };
    if (live) line("live", *live, dir);
    if (kept) line("kept", *kept, files::previousOf(dir));
    // The whole file is rewritten, so passing no origin for a role drops that role's line.
    return files::writeWhole(originsFileOf(dir), text);
}

std::string fileDateOf(const fs::path& file) {
    // A date in the name wins over the file's modification time.
    if (std::string inName = dateInName(pathToUtf8(file.filename())); !inName.empty())
        return inName;
    std::error_code ec;
    const auto changed = fs::last_write_time(file, ec);
    if (ec) return {};
    // The file clock need not be the system clock, so the time is shifted by the gap between the
    // two clocks' current readings.
    const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        changed - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
    return localText(std::chrono::system_clock::to_time_t(system), false);
}

std::string nowText() {
    return localText(std::time(nullptr), true);
}

std::string describeOrigin(const RegisterOrigin& o) {
    std::string text =
        o.file.empty() ? std::string("a register from an unrecorded source") : o.file;
    if (!o.fileDate.empty()) text += " (" + o.fileDate + ")";
    text += ", " + grouped(o.rows) + " products, ";
    // Only `"undo"` and `"redo"` have their own wording; any other value reads as brought in.
    if (o.how == "undo") {
        text += "put back by an undo " + o.when;
    } else if (o.how == "redo") {
        text += "brought back by a redo " + o.when;
    } else {
        text += "brought in " + o.when;
    }
    return text;
}

}  // namespace vadem::data
