/*
 * Decides which columns of an imported sheet fill each register column, and combines their cells.
 * guessMapping reduces header names with nameKey and matches them against knownNames. mappingText
 * writes a ColumnMapping as lines of "column = source + source", which mappingFromText reads back,
 * reporting the first bad line by its number. resolveMapping then turns each source name into a
 * header index. joinCells merges the cells of one register column's sources for a row, pairing the
 * items of GX cells where their counts agree.
 */
#include "data/ColumnMapping.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "data/RegisterCsv.h"
#include "search/TextRules.h"
#include "text/Utf8.h"

namespace vadem::data {
namespace {

// Byte limit passed to shown for a name quoted in an error message.
constexpr std::size_t kQuotedNameBytes = 200;  // of a column's name in a message

// A header name reduced to what tells it apart: ASCII letters in lower case and digits,
// Arabic letters with the forms of alef, yeh and teh marbuta that writers swap made one,
// and nothing else (no blanks, hyphens, underscores, tatweel, vowel marks, or the invisible
// marks of direction that an Arabic spreadsheet leaves in a name).
std::string nameKey(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t size = utf8::charSize(name, i);
        const std::string_view ch = name.substr(i, size);
        i += size;
        // Example: "Reg. No" keeps r, e, g, n and o and gives "regno"; punctuation, blanks and
        // other single bytes are dropped.
        if (size == 1) {
            const char c = ch[0];
            if (c >= 'A' && c <= 'Z') {
                out += static_cast<char>(c - 'A' + 'a');
            } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
                out += c;
            }
            continue;
        }
        if (ch == "\xD8\xA3" || ch == "\xD8\xA5" || ch == "\xD8\xA2") {
            out += "\xD8\xA7";  // alef with hamza or madda: alef
        } else if (ch == "\xD9\x89") {
            out += "\xD9\x8A";  // alef maksura: yeh
        } else if (ch == "\xD8\xA9") {
            out += "\xD9\x87";  // teh marbuta: heh
        } else if (std::size_t at = 0; ch != "\xD9\x80" && (ch < "\xD9\x8B" || ch > "\xD9\x92") &&
                                       ch != "\xC2\xA0" && !isInvisibleMark(utf8::next(ch, at))) {
            out += ch;  // not tatweel, a vowel mark, a no-break space or a right-to-left mark
        }
    }
    return out;
}

// The names each column goes by in published lists, as nameKey writes them, the likelier
// first. Arabic ones as nameKey makes them: "الشركة المصنعة" is "الشركهالمصنعه".
struct Names {
    Column column;
    std::vector<std::string> keys;
};

// Built once, on first use. The order of entries matters: guessMapping lets earlier register
// columns claim header fields first, and within one entry earlier keys win.
const std::vector<Names>& knownNames() {
    static const std::vector<Names> names = {
        {Column::TX,
         {"tradename", "brandname", "productname", "الاسمالتجاري", "اسمتجاري",
          "الاسمالتجاريللدواء"}},
        {Column::GX,
         {"scientificname", "genericname", "activeingredient", "activeingredients",
          "activesubstance", "inn", "الاسمالعلمي", "اسمعلمي", "المادهالفعاله"}},
        {Column::ID,
         {"registernumber", "registrationnumber", "registerno", "registrationno", "regno",
          "رقمالتسجيل", "رقمتسجيل"}},
        {Column::PX,
         {"publicprice", "price", "retailprice", "priceforpublic", "السعر", "سعرالجمهور",
          "سعرالبيعللجمهور", "سعرالبيع", "السعرللجمهور"}},
        {Column::UT,
         {"pharmaceuticalform", "dosageform", "form", "الشكلالصيدلاني", "الشكل", "الشكلالدوائي"}},
        {Column::PakX, {"packagesize", "packsize", "pack", "package", "حجمالعبوه", "العبوه"}},
        {Column::CX,
         {"manufacturename", "manufacturer", "manufacturername", "الشركهالمصنعه", "المصنع",
          "الشركهالصانعه"}},
        {Column::COLX, {"marketingcompany", "marketer", "الشركهالمسوقه", "المسوق"}},
        {Column::LicTypeX, {"drugtype", "نوعالدواء"}},
        {Column::RX, {"registrationdate", "registerdate", "dateofregistration", "تاريخالتسجيل"}},
    };
    return names;
}

std::string trimmed(std::string_view s) {
    const std::size_t start = s.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    // Only spaces and tabs are trimmed, and a string of nothing else gives an empty string.
    // Example: " a b\t" gives "a b".
    return std::string(s.substr(start, s.find_last_not_of(" \t") - start + 1));
}

// A source name as the text form writes it.
std::string quotedName(const std::string& name) {
    // Example: Price + VAT comes out as "Price + VAT", and a"b as "a""b"; splitSources reads both
    // back as the same names. An empty name is quoted too, as "".
    const bool plain =
        !name.empty() && name.find_first_of("+#=\"") == std::string::npos && name == trimmed(name);
    if (plain) return name;
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

// Both sides go through search::foldAscii, so the given name matches any column name it equals
// after that folding; no match gives nullopt.
std::optional<Column> registerColumn(std::string_view name) {
    const std::string folded = search::foldAscii(name);
    for (Column c : kAllColumns) {
        if (search::foldAscii(columnName(c)) == folded) return c;
    }
    return std::nullopt;
}

// The sources of one line's right-hand side; an error message when it is malformed.
std::optional<std::string> splitSources(std::string_view text, std::vector<std::string>& out) {
    // Returns nullopt on success and appends each name to out. Trace: "A+B" + C gives A+B from the
    // quotes, then i steps over the "+" and the plain part gives C. A right side with nothing
    // gives no names and succeeds; a "+" with an empty side, as in A + or A + + B, is an error.
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        std::string name;
        if (i < text.size() && text[i] == '"') {
            bool closed = false;
            for (++i; i < text.size(); ++i) {
                if (text[i] != '"') {
                    name += text[i];
                } else if (i + 1 < text.size() && text[i + 1] == '"') {
                    name += '"';
                    ++i;
                } else {
                    closed = true;
                    ++i;
                    break;
                }
            }
            if (!closed) return "a name in double quotes is not closed";
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
                ++i;
            // Blanks after the closing quote are skipped; anything but "+" there is an error.
            if (i < text.size() && text[i] != '+') {
                return "after a name in double quotes comes \"+\" or the end of the line";
            }
        } else {
            // A plain name runs to the next "+" or to the end, and is then trimmed.
            const std::size_t plus = std::min(text.find('+', i), text.size());
            name = trimmed(text.substr(i, plus - i));
            if (name.find('"') != std::string::npos) {
                return "a name holding a double quote is written in double quotes, the quote "
                       "twice";
            }
            if (name.empty()) {
                if (out.empty() && plus == text.size()) return std::nullopt;  // "RX ="
                return "a \"+\" without a source column on each side";
            }
            i = plus;
        }
        out.push_back(std::move(name));
        // At the end after a name the split is done; otherwise i is on a "+" and steps past it.
        if (i >= text.size()) return std::nullopt;
        ++i;  // the "+"
    }
}

// Items of a GX source cell: split at a comma outside brackets directly followed by a
// letter or digit ("(1,2,3 & 4)" is one name's part), each without blanks at its ends.
std::vector<std::string_view> ingredients(std::string_view cell) {
    // Examples: "A,B" gives A and B; "A, B" stays one item because a blank follows the comma;
    // "(1,2)" stays one item because the comma is inside brackets.
    std::vector<std::string_view> items;
    auto push = [&](std::string_view item) {
        const std::size_t first = item.find_first_not_of(' ');
        if (first == std::string_view::npos) {
            items.push_back(item);
            return;
        }
        items.push_back(item.substr(first, item.find_last_not_of(' ') - first + 1));
    };
    std::size_t start = 0;
    int depth = 0;
    // The last byte is never tested, so a trailing comma stays in the last item. A comma first in
    // the cell is not a split either, because i must be past start.
    for (std::size_t i = 0; i + 1 < cell.size(); ++i) {
        const char c = cell[i];
        if (c == '(' || c == '[') ++depth;
        if ((c == ')' || c == ']') && depth > 0) --depth;
        const char next = cell[i + 1];
        if (c == ',' && depth == 0 && next != ' ' && next != '\t' && next != ',' && i > start) {
            push(cell.substr(start, i - start));
            start = i + 1;
        }
    }
    if (items.empty()) {
        items.push_back(cell);  // one item: the cell as it is
        return items;
    }
    push(cell.substr(start));
    return items;
}

// Empty parts add nothing, and glue goes only between parts, so missing cells leave no doubled
// separators.
void joinTo(std::string& out, std::string_view part, std::string_view glue) {
    if (part.empty()) return;
    if (!out.empty()) out += glue;
    out += part;
}

}  // namespace

// Counts the register columns that have at least one source.
std::size_t ColumnMapping::mappedColumns() const {
    return static_cast<std::size_t>(
        std::count_if(sources.begin(), sources.end(), [](const auto& s) { return !s.empty(); }));
}

ColumnMapping guessMapping(const std::vector<std::string>& header) {
    std::vector<std::string> keys;
    keys.reserve(header.size());
    for (const auto& name : header)
        keys.push_back(nameKey(name));
    // Each header field can be claimed by one register column only; for a key repeated in the
    // header, the first unclaimed field is taken.
    std::vector<bool> used(header.size(), false);
    ColumnMapping mapping;
    for (const Names& names : knownNames()) {
        for (const std::string& key : names.keys) {
            auto it = std::find(keys.begin(), keys.end(), key);
            while (it != keys.end() && used[static_cast<std::size_t>(it - keys.begin())])
                it = std::find(it + 1, keys.end(), key);
            if (it == keys.end()) continue;
            const auto f = static_cast<std::size_t>(it - keys.begin());
            used[f] = true;
            // The trimmed header name becomes the only source, so resolveMapping, comparing
            // trimmed names, finds it again. A column with no matching key is left without
            // sources.
            mapping[names.column] = {trimmed(header[f])};
            break;
        }
    }
    return mapping;
}

std::string mappingText(const ColumnMapping& mapping) {
    // One line per register column in kAllColumns order; a column without sources is written as
    // "RX =", which mappingFromText accepts as empty.
    std::string out = "# register column = source column(s), joined by +\n";
    for (Column c : kAllColumns) {
        std::string line(columnName(c));
        line += " =";
        bool first = true;
        for (const std::string& name : mapping[c]) {
            line += first ? " " : " + ";
            line += quotedName(name);
            first = false;
        }
        out += line + "\n";
    }
    return out;
}

Result<ColumnMapping> mappingFromText(std::string_view text) {
    // A leading UTF-8 byte order mark is dropped so that the first line's column name still
    // matches.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    ColumnMapping mapping;
    // The line on which each register column was set. 0 means not yet, a value no real line has
    // because numbering starts at 1.
    std::array<std::size_t, kColumnCount> lineOf{};
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        // Splits at \n and strips one \r, so CRLF files read the same; a last line without a
        // newline ends at the end of the text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string content = trimmed(line);
        // Blank and comment lines are skipped but still counted, so line numbers in errors match
        // the file.
        if (content.empty() || content[0] == '#') continue;
        auto bad = [&](const std::string& why) {
            return fail("mapping line " + std::to_string(lineNumber) + ": " + why);
        };
        // The first "=" ends the column name; any further ones belong to the sources.
        const std::size_t eq = content.find('=');
        if (eq == std::string::npos) {
            return bad(
                "a line is a register column, \"=\" and its source columns (\"TX = Trade "
                "Name\")");
        }
        const std::string left = trimmed(std::string_view(content).substr(0, eq));
        const std::optional<Column> column = registerColumn(left);
        if (!column) {
            return bad("\"" + left +
                       "\" is not a register column; they are GX, TX, PX, RX, PakX, COLX, "
                       "LicTypeX, ID, UT and CX");
        }
        auto& seen = lineOf[static_cast<std::size_t>(*column)];
        if (seen) {
            return bad(std::string(columnName(*column)) + " is given twice (also on line " +
                       std::to_string(seen) + ")");
        }
        seen = lineNumber;
        std::vector<std::string> sources;
        if (auto wrong = splitSources(std::string_view(content).substr(eq + 1), sources)) {
            return bad(*wrong);
        }
        mapping[*column] = std::move(sources);
    }
    // A text that holds only comments, or gives every column an empty side, is refused.
    if (mapping.mappedColumns() == 0) return fail("the mapping fills no register column");
    return mapping;
}

Result<ResolvedMapping> resolveMapping(const ColumnMapping& mapping,
                                       const std::vector<std::string>& header) {
    // Lists the header names for the message, stopping with ", ..." once the list passes 600
    // bytes.
    auto listed = [&] {
        std::string out;
        for (const auto& name : header) {
            if (out.size() > 600) return out + ", ...";
            out += (out.empty() ? "\"" : ", \"") + shown(name, kQuotedNameBytes) + "\"";
        }
        return out;
    };
    ResolvedMapping resolved;
    for (Column c : kAllColumns) {
        for (const std::string& source : mapping[c]) {
            const std::string wanted = trimmed(source);
            std::vector<std::size_t> exact, folded;
            // An exact match of trimmed names wins over a folded one. Example: header fields
            // "Price" and "Price " both trim to Price, so a source Price finds two and fails
            // naming columns 1 and 2.
            for (std::size_t f = 0; f < header.size(); ++f) {
                const std::string name = trimmed(header[f]);
                if (name == wanted) exact.push_back(f);
                if (search::foldAscii(name) == search::foldAscii(wanted)) folded.push_back(f);
            }
            const auto& found = exact.empty() ? folded : exact;
            if (found.empty()) {
                return fail("the mapping takes " + std::string(columnName(c)) + " from \"" +
                            shown(source, kQuotedNameBytes) +
                            "\", which the header does not name; its columns are " + listed());
            }
            if (found.size() > 1) {
                return fail(
                    "the mapping takes " + std::string(columnName(c)) + " from \"" +
                    shown(source, kQuotedNameBytes) + "\", which the header names twice (columns " +
                    std::to_string(found[0] + 1) + " and " + std::to_string(found[1] + 1) + ")");
            }
            // Indices are stored in the order the sources were listed.
            resolved[static_cast<std::size_t>(c)].push_back(found[0]);
        }
    }
    return resolved;
}

// Other columns join their non-empty cells with a space. For GX, cells "A,B" and "500mg,200mg"
// split into equal counts and pair up as "A 500mg+B 200mg". With "A,B" and "500mg" the counts
// differ, so the names join with "+" and the rest follow: "A+B 500mg".
std::string joinCells(Column column, const std::vector<std::string_view>& cells) {
    std::string out;
    if (cells.empty()) return out;
    if (column != Column::GX) {
        for (std::string_view cell : cells)
            joinTo(out, cell, " ");
        return out;
    }
    const std::vector<std::string_view> names = ingredients(cells[0]);
    std::vector<std::vector<std::string_view>> rest;
    // Pairing needs more than one ingredient and at least one other cell; empty cells are skipped
    // and do not break it.
    bool paired = names.size() > 1 && cells.size() > 1;
    for (std::size_t k = 1; k < cells.size(); ++k) {
        if (cells[k].empty()) continue;
        rest.push_back(ingredients(cells[k]));
        if (rest.back().size() != names.size()) paired = false;
    }
    if (paired) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::string item(names[i]);
            for (const auto& items : rest)
                joinTo(item, items[i], " ");
            joinTo(out, item, "+");
        }
        return out;
    }
    for (std::string_view name : names)
        joinTo(out, name, "+");
    for (std::size_t k = 1; k < cells.size(); ++k)
        joinTo(out, cells[k], " ");
    return out;
}

}  // namespace vadem::data
