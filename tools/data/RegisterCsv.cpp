#include "data/RegisterCsv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <sstream>

#include "catalogue/Cp1256.h"
#include "catalogue/RecordFile.h"
#include "data/Csv.h"
#include "search/TextRules.h"
#include "text/Utf8.h"

namespace vadem::data {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. Returns the byte
// offset of the first fault, or npos.
std::size_t invalidUtf8At(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        char32_t min = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0U) == 0xC0U) {
            len = 2, min = 0x80, cp = c & 0x1FU;
        } else if ((c & 0xF0U) == 0xE0U) {
            len = 3, min = 0x800, cp = c & 0x0FU;
        } else if ((c & 0xF8U) == 0xF0U) {
            len = 4, min = 0x10000, cp = c & 0x07U;
        } else {
            return i;
        }
        if (i + len > s.size()) return i;
        for (std::size_t k = 1; k < len; ++k) {
            auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0U) != 0x80U) return i;
            cp = (cp << 6) | (d & 0x3FU);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += len;
    }
    return std::string_view::npos;
}

// Whether a Windows-1256 byte stands for `cp`: a character a register can hold.
bool writableIn1256(char32_t cp) {
    static const std::array<char32_t, 128> upper = [] {
        std::array<char32_t, 128> out{};
        for (unsigned b = 0x80; b <= 0xFF; ++b)
            out[b - 0x80] = cp1256::toUnicode(static_cast<unsigned char>(b));
        std::sort(out.begin(), out.end());
        return out;
    }();
    return std::binary_search(upper.begin(), upper.end(), cp);
}

// At most one cell's worth of damage: what "a few faults" means below.
constexpr std::size_t kFewFaults = record_file::kMaxText;

// Whether a file without a byte-order mark is to be read as UTF-8: it is valid UTF-8, or it
// has well-formed multi-byte characters that a register can hold on lines free of faults,
// and few faults (no more than one cell holds, or no more than those characters). A
// mostly-Latin UTF-8 register has few such characters (a µ here and there), so the faults
// of one damaged cell must not outvote them; Windows-1256 text makes such a character only
// by chance (a letter before certain punctuation), and then on a line full of faults. Read
// as Windows-1256, a UTF-8 file would be written garbled without a word; read as UTF-8,
// a Windows-1256 file is refused with its faults named and --encoding offered.
bool readsAsUtf8(std::string_view s) {
    std::size_t characters = 0, faults = 0;
    while (!s.empty()) {
        const std::size_t end = s.find('\n');
        const std::string_view line = s.substr(0, end);
        s.remove_prefix(end == std::string_view::npos ? s.size() : end + 1);
        std::size_t lineCharacters = 0, lineFaults = 0;
        std::string_view rest = line;
        while (!rest.empty()) {
            const std::size_t at = invalidUtf8At(rest);
            const std::string_view good = rest.substr(0, std::min(at, rest.size()));
            for (std::size_t i = 0; i < good.size();) {
                const char32_t cp = utf8::next(good, i);
                if (cp >= 0x80 && writableIn1256(cp)) ++lineCharacters;
            }
            if (at == std::string_view::npos) break;
            ++lineFaults;
            rest.remove_prefix(at + 1);
        }
        faults += lineFaults;
        if (lineFaults == 0) characters += lineCharacters;
    }
    return faults == 0 || (characters > 0 && (faults <= kFewFaults || faults <= characters));
}

constexpr const char* kSaveAsCsv =
    "; save it from the spreadsheet as \"CSV UTF-8 (Comma delimited)\" or as plain \"CSV\" "
    "instead";

// What a spreadsheet saves as "Unicode Text" (UTF-16, tabs between the cells) or "Text (Tab
// delimited)", which would otherwise be refused for its header alone, without a word on why.
std::optional<std::string> notCsvText(std::string_view text) {
    const bool utf16Mark = text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF";
    const bool utf16Zeros = text.size() >= 4 && ((text[1] == '\0' && text[3] == '\0') ||
                                                 (text[0] == '\0' && text[2] == '\0'));
    if (utf16Mark || utf16Zeros) {
        return std::string(
                   "the file is UTF-16 text (what a spreadsheet saves as \"Unicode "
                   "Text\"), not CSV") +
               kSaveAsCsv;
    }
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const std::string_view header = text.substr(0, text.find('\n'));
    if (header.find('\t') != std::string_view::npos &&
        header.find_first_of(",;") == std::string_view::npos) {
        return std::string(
                   "the cells are separated by tabs (what a spreadsheet saves as \"Text "
                   "(Tab delimited)\"), not by commas or semicolons") +
               kSaveAsCsv;
    }
    return std::nullopt;
}

// The header line decides: semicolons and no comma in it mean semicolons throughout.
char separatorOf(std::string_view text) {
    const std::string_view header = text.substr(0, text.find('\n'));
    const bool semicolons = header.find(';') != std::string_view::npos;
    return semicolons && header.find(',') == std::string_view::npos ? ';' : ',';
}

std::string codePoint(std::string_view utf8Char) {
    std::size_t i = 0;
    char32_t cp = utf8::next(utf8Char, i);
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

std::string fieldCount(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " field" : " fields");
}

std::optional<Column> columnByName(std::string_view name) {
    for (Column c : kAllColumns) {
        if (columnName(c) == name) return c;
    }
    return std::nullopt;
}

std::string allColumnNames() {
    std::string out;
    for (Column c : kAllColumns) {
        if (!out.empty()) out += ", ";
        out += columnName(c);
    }
    return out;
}

}  // namespace

std::string shown(std::string_view text, std::size_t maxBytes) {
    bool cut = false;
    if (text.size() > maxBytes) {
        std::size_t end = maxBytes;
        // Not inside a UTF-8 character.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U)
            --end;
        text = text.substr(0, end);
        cut = true;
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (record_file::isControlByte(b)) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", b);
            out += buf;
            continue;
        }
        // The marks are three bytes of UTF-8 (U+061C two), never a control byte.
        if (b == 0xD8 || b == 0xE2 || b == 0xEF) {
            std::size_t at = i;
            const char32_t cp = utf8::next(text, at);
            if (isInvisibleMark(cp)) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(cp));
                out += buf;
                i = at - 1;
                continue;
            }
        }
        out += text[i];
    }
    if (cut) out += "...";
    return out;
}

bool isInvisibleMark(char32_t cp) {
    return cp == 0x061C || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2060 && cp <= 0x2069) || cp == 0xFEFF;
}

namespace {

// What a number format writes around a price for show: a currency's letters or sign (Latin,
// Arabic), its points ("L.E", "\u0631.\u0633."), blanks and invisible marks.
bool isCurrencyText(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const char32_t cp = utf8::next(s, i);
        const bool latin = (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
        const bool arabic = (cp >= 0x0621 && cp <= 0x064A) || (cp >= 0x066E && cp <= 0x06D3);
        const bool sign = cp == '$' || (cp >= 0xA2 && cp <= 0xA5) ||
                          (cp >= 0x20A0 && cp <= 0x20CF) || cp == 0xFDFC;
        const bool blank = cp == ' ' || cp == '\t' || cp == 0xA0 || cp == 0x202F;
        if (!latin && !arabic && !sign && !blank && cp != '.' && !isInvisibleMark(cp)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<PriceForShow> priceForShow(std::string_view cell, char separator) {
    const std::size_t first = cell.find_first_of("0123456789");
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t last = cell.find_last_of("0123456789");
    const std::string_view before = cell.substr(0, first);
    const std::string_view number = cell.substr(first, last + 1 - first);
    if (!isCurrencyText(before) || !isCurrencyText(cell.substr(last + 1))) return std::nullopt;
    // The whole part: digits, or groups of three after a first of one to three.
    std::string plain;
    bool grouped = false;
    std::size_t run = 0, i = 0;
    for (; i < number.size() && number[i] != '.'; ++i) {
        const char c = number[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            ++run;
            continue;
        }
        if (c != ',' || separator != ',' || run == 0 || run > 3 || (grouped && run != 3)) {
            return std::nullopt;
        }
        grouped = true;
        run = 0;
    }
    if (grouped && run != 3) return std::nullopt;
    if (i < number.size()) {
        const std::string_view decimals = number.substr(i + 1);
        if (decimals.empty() ||
            decimals.find_first_not_of("0123456789") != std::string_view::npos) {
            return std::nullopt;
        }
        plain += '.';
        plain += decimals;
    }
    // Blanks before the number are read past; anything else makes the price searches read 0.
    const bool currency = before.find_first_not_of(" \t") != std::string_view::npos;
    if (!currency && !grouped) return std::nullopt;
    return PriceForShow{std::move(plain), currency && grouped
                                              ? "a currency and a thousands separator"
                                          : currency ? "a currency"
                                                     : "a thousands separator"};
}

std::string ImportProblem::describe() const {
    std::string out = "line " + std::to_string(line);
    if (!column.empty()) out += ", " + column;
    return out + ": " + message;
}

namespace {

// "U+0009, a tab"
std::string controlName(unsigned char b) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", b);
    std::string out = buf;
    switch (b) {
        case 0x00:
            return out + ", NUL";
        case 0x09:
            return out + ", a tab";
        case 0x0A:
            return out + ", a line break";
        case 0x0D:
            return out + ", a carriage return";
        case 0x1B:
            return out + ", escape";
        case 0x7F:
            return out + ", delete";
        default:
            return out;
    }
}

// The 1-based character (not byte) of valid UTF-8 `s` at byte `at`.
std::size_t characterAt(std::string_view s, std::size_t at) {
    std::size_t n = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0U) != 0x80U) ++n;
    }
    return n;
}

constexpr std::size_t kQuotedBytes = 40;  // of a header field named in a message

// Reads the CSV a record at a time; see readRegisterCsv.
class RegisterReader {
public:
    RegisterReader(ImportResult& result, std::size_t maxProblems)
        : result_(result),
          maxProblems_(maxProblems),
          separatorName_(result.separator == ';' ? "semicolon" : "comma") {}

    bool take(const csv::Record& rec) {
        if (!headerRead_) {
            // Blank lines alone make an empty file; before anything else, a blank header.
            if (rec.blank()) {
                if (leadingBlank_.fieldCount == 0) leadingBlank_ = rec;
                return true;
            }
            headerRead_ = true;
            return readHeader(leadingBlank_.fieldCount ? leadingBlank_ : rec);
        }
        if (rec.blank()) {
            // Blank lines at the end are allowed and dropped; elsewhere they are faults.
            // Only counted, so that millions of them cost nothing.
            if (blankRun_ == 0) blankRunLine_ = rec.line;
            ++blankRun_;
            return true;
        }
        if (!flushBlankRun()) return false;
        if (!countRow(rec.line)) return false;
        readRow(rec);
        return true;
    }

    bool headerRead() const { return headerRead_; }
    // The file line of each row read, for messages about a row after the reading.
    const std::vector<std::size_t>& rowLines() const { return rowLines_; }

    // Registration ids and prices a spreadsheet turned into dates or numbers; see
    // spreadsheetForm. Runs on the whole register, since the column's other cells decide.
    void checkSpreadsheetDamage() {
        if (!result_.ok()) return;
        for (Column c : {Column::ID, Column::PX}) {
            const auto& cells = result_.cells.columns[static_cast<std::size_t>(c)];
            std::optional<std::size_t> plain;
            for (std::size_t r = 0; r < cells.size() && !plain; ++r) {
                if (!cells[r].empty() && !spreadsheetForm(cells[r], c, result_.separator)) {
                    plain = r;
                }
            }
            if (!plain) continue;
            const std::string witness = "\"" + shown(cp1256::decode(cells[*plain]), kQuotedBytes) +
                                        "\" on line " + std::to_string(rowLines_[*plain]);
            for (std::size_t r = 0; r < cells.size(); ++r) {
                const char* form = spreadsheetForm(cells[r], c, result_.separator);
                if (!form) continue;
                add(rowLines_[r], "column " + std::string(columnName(c)),
                    "\"" + shown(cp1256::decode(cells[r])) + "\" is " + form +
                        " that a spreadsheet made of the cell, not text of the register "
                        "(other cells of the column, such as " +
                        witness + ", are not written so)");
            }
        }
        if (!result_.ok()) {
            result_.advice =
                "A spreadsheet took registration ids or prices for dates or numbers when it "
                "opened the CSV, and saved them so: what the cells held is lost. Start again "
                "from the register: "
#if VADEM_HAVE_XLSX
                "edit the workbook that vadem-data export --xlsx writes (its cells are all "
                "text), or "
#endif
                "open the CSV that vadem-data export writes through the spreadsheet's text "
                "import with every column set to Text; then save it as CSV.";
        }
    }

private:
    void add(std::size_t line, std::string column, std::string message) {
        if (result_.problems.size() >= maxProblems_) {
            result_.more = true;
            return;
        }
        result_.problems.push_back({line, std::move(column), std::move(message)});
    }

    // The header: each of the ten names once, in any order, nothing else.
    bool readHeader(const csv::Record& header) {
        headerFields_ = header.fieldCount;
        for (std::size_t f = 0; f < header.fields.size(); ++f) {
            std::string where = "column " + std::to_string(f + 1);
            auto c = header.cut(f) ? std::nullopt : columnByName(header.fields[f]);
            if (!c) {
                // A short start of it: a header line may be megabytes long.
                std::string name = "\"" + shown(header.fields[f], kQuotedBytes) + "\"";
                if (header.sizes[f] > kQuotedBytes) {
                    name += " (" + std::to_string(header.sizes[f]) + " bytes)";
                }
                add(1, where,
                    "unknown column " + name + "; the columns are " + allColumnNames() +
                        " (letter case counts)");
                continue;
            }
            auto& slot = fieldOf_[static_cast<std::size_t>(*c)];
            if (slot) {
                add(1, where,
                    "column " + header.fields[f] + " is named twice (also column " +
                        std::to_string(*slot + 1) + ")");
                continue;
            }
            slot = f;
        }
        if (header.fieldCount > header.fields.size()) {
            add(1, "",
                "the header has " + fieldCount(header.fieldCount) +
                    "; the register has the ten columns " + allColumnNames());
        }
        for (Column c : kAllColumns) {
            if (!fieldOf_[static_cast<std::size_t>(c)]) {
                add(1, "", "column " + std::string(columnName(c)) + " is missing from the header");
            }
        }
        return result_.ok();
    }

    // A run of blank lines followed by a data line: each blank line is a faulty row.
    bool flushBlankRun() {
        if (blankRun_ == 0) return true;
        const std::size_t room = record_file::kMaxRecords - rows_;
        const std::size_t counted = std::min(blankRun_, room);
        for (std::size_t k = 0; k < counted && !result_.more; ++k) {
            add(blankRunLine_ + k, "",
                "the line has 1 field, the header " + fieldCount(headerFields_) +
                    "; check for a missing or extra " + separatorName_ + ", or a " +
                    separatorName_ + " that needs quotes");
        }
        rows_ += counted;
        const bool over = blankRun_ > room;
        const std::size_t overLine = blankRunLine_ + room;
        blankRun_ = 0;
        if (over) tooMany(overLine);
        return !over;
    }

    bool countRow(std::size_t line) {
        if (rows_ == record_file::kMaxRecords) {
            tooMany(line);
            return false;
        }
        ++rows_;
        return true;
    }

    // Reported whatever the number of problems before it; the reading stops here.
    void tooMany(std::size_t line) {
        const std::string most = std::to_string(kRowCount);
        result_.problems.push_back({line, "",
                                    "more than " + most +
                                        " data lines; the register holds at most " + most +
                                        " products"});
    }

    void readRow(const csv::Record& rec) {
        if (rec.fieldCount != headerFields_) {
            add(rec.line, "",
                "the line has " + fieldCount(rec.fieldCount) + ", the header " +
                    fieldCount(headerFields_) + "; check for a missing or extra " + separatorName_ +
                    ", or a " + separatorName_ + " that needs quotes");
            return;
        }
        rowLines_.push_back(rec.line);
        for (Column c : kAllColumns) {
            const std::size_t f = *fieldOf_[static_cast<std::size_t>(c)];
            const std::string& cell = rec.fields[f];
            std::string where = "column " + std::string(columnName(c));
            if (rec.cut(f)) {
                add(rec.line, where,
                    "the text is " + std::to_string(rec.sizes[f]) +
                        " bytes long; a record holds at most 126 bytes in Windows-1256");
                continue;
            }
            if (result_.encoding == CsvEncoding::Windows1256) {
                readWindows1256(rec.line, c, cell);
                continue;
            }
            if (std::size_t at = invalidUtf8At(cell); at != std::string_view::npos) {
                add(rec.line, where,
                    "the text is not valid UTF-8 (byte " + std::to_string(at + 1) +
                        "); save the file as UTF-8, or give --encoding windows-1256 if it "
                        "is Windows-1256");
                continue;
            }
            auto control = std::find_if(cell.begin(), cell.end(), [](char ch) {
                return record_file::isControlByte(static_cast<unsigned char>(ch));
            });
            if (control != cell.end()) {
                const auto at = static_cast<std::size_t>(control - cell.begin());
                add(rec.line, where,
                    "the text holds a control character (" +
                        controlName(static_cast<unsigned char>(*control)) + ") at character " +
                        std::to_string(characterAt(cell, at)) + kNoControl);
                continue;
            }
            if (c == Column::PX && priceShownAsNumber(rec.line, cell)) continue;
            std::string bad;
            std::optional<std::string> bytes = cp1256::encode(cell, &bad);
            if (!bytes) {
                add(rec.line, where,
                    "the character \"" + bad + "\" (" + codePoint(bad) +
                        ") cannot be written in Windows-1256; replace it");
                continue;
            }
            if (bytes->size() > record_file::kMaxText) {
                add(rec.line, where,
                    "the text is " + std::to_string(bytes->size()) +
                        " bytes in Windows-1256; a record holds at most 126");
                continue;
            }
            if (result_.ok()) {
                result_.cells.columns[static_cast<std::size_t>(c)].push_back(std::move(*bytes));
            }
        }
    }

    // A cell of a Windows-1256 file: its bytes are already what the record holds.
    void readWindows1256(std::size_t line, Column c, const std::string& cell) {
        std::string where = "column " + std::string(columnName(c));
        auto control = std::find_if(cell.begin(), cell.end(), [](char ch) {
            return record_file::isControlByte(static_cast<unsigned char>(ch));
        });
        if (control != cell.end()) {
            const auto at = static_cast<std::size_t>(control - cell.begin());
            add(line, where,
                "the text holds a control character (" +
                    controlName(static_cast<unsigned char>(*control)) + ") at character " +
                    std::to_string(at + 1) + kNoControl);
            return;
        }
        if (cell.size() > record_file::kMaxText) {
            add(line, where,
                "the text is " + std::to_string(cell.size()) +
                    " bytes in Windows-1256; a record holds at most 126");
            return;
        }
        if (c == Column::PX && priceShownAsNumber(line, cp1256::decode(cell))) return;
        if (result_.ok()) result_.cells.columns[static_cast<std::size_t>(c)].push_back(cell);
    }

    // A price written with a currency or a thousands separator (see priceForShow), which the
    // program would read as another number: refused, naming what --clean takes instead.
    bool priceShownAsNumber(std::size_t line, std::string_view text) {
        const std::optional<PriceForShow> price = priceForShow(text, result_.separator);
        if (!price) return false;
        char read[32];
        const auto r = std::to_chars(read, read + sizeof read, search::leadingNumber(text));
        add(line, "column PX",
            "the price \"" + shown(text) + "\" is written with " + price->what +
                ", which the program would read as " +
                std::string(read, r.ec == std::errc() ? r.ptr : read) + " (--clean takes it as " +
                price->number + ")");
        return true;
    }

    static constexpr const char* kNoControl =
        "; a register holds no tabs, line breaks or other control characters (check reports "
        "them as damage); remove it";

    ImportResult& result_;
    const std::size_t maxProblems_;
    const std::string separatorName_;
    std::vector<std::size_t> rowLines_;
    bool headerRead_ = false;
    csv::Record leadingBlank_;  // a blank first line, until it is known not to be the file's all
    std::size_t headerFields_ = 0;
    std::array<std::optional<std::size_t>, kColumnCount> fieldOf_{};
    std::size_t rows_ = 0;          // data lines so far, blank ones inside the file included
    std::size_t blankRun_ = 0;      // blank lines not yet known to be inside the file
    std::size_t blankRunLine_ = 0;  // the line of the first of them
};

}  // namespace

ImportResult readRegisterCsv(std::string_view text, std::size_t maxProblems, CsvEncoding encoding,
                             RecordMapper* mapper) {
    ImportResult result;
    const bool byteOrderMark = text.substr(0, 3) == "\xEF\xBB\xBF";
    if (encoding == CsvEncoding::Detect) {
        result.detected = !byteOrderMark && !readsAsUtf8(text);
        encoding = result.detected ? CsvEncoding::Windows1256 : CsvEncoding::Utf8;
    }
    result.encoding = encoding;
    if (encoding == CsvEncoding::Windows1256 && byteOrderMark) {
        // Its cells would be read as Windows-1256 letters and written so, garbled.
        result.problems.push_back({1, "",
                                   "the file begins with the mark of UTF-8 text (a byte-order "
                                   "mark), but Windows-1256 was asked for; give "
                                   "--encoding utf-8 or leave --encoding out"});
        return result;
    }
    if (auto notCsv = notCsvText(text)) {
        result.problems.push_back({1, "", *notCsv});
        return result;
    }
    result.separator = separatorOf(byteOrderMark ? text.substr(3) : text);
    RegisterReader reader(result, maxProblems);
    std::optional<csv::Error> error = csv::read(
        text,
        [&](const csv::Record& rec) {
            const csv::Record* taken =
                mapper ? mapper->map(rec, result.encoding, result.separator) : &rec;
            return taken && reader.take(*taken);
        },
        result.separator);
    if (error) {
        result.problems.push_back({error->line,
                                   error->field ? "field " + std::to_string(error->field) : "",
                                   error->message});
    } else if (!reader.headerRead()) {
        result.problems.push_back(
            {1, "", "the file is empty; its first line must name the columns " + allColumnNames()});
    } else {
        reader.checkSpreadsheetDamage();
    }
    if (!result.ok()) result.cells = {};
    return result;
}

ImportResult readRegisterRecords(const RecordSource& records, std::size_t maxProblems,
                                 RecordMapper* mapper) {
    ImportResult result;
    RegisterReader reader(result, maxProblems);
    std::optional<csv::Error> error = records([&](const csv::Record& rec) {
        const csv::Record* taken =
            mapper ? mapper->map(rec, result.encoding, result.separator) : &rec;
        return taken && reader.take(*taken);
    });
    if (error) {
        result.problems.push_back({error->line,
                                   error->field ? "field " + std::to_string(error->field) : "",
                                   error->message});
    } else if (!reader.headerRead()) {
        result.problems.push_back(
            {1, "", "the sheet is empty; its first row must name the columns " + allColumnNames()});
    } else {
        reader.checkSpreadsheetDamage();
    }
    if (!result.ok()) result.cells = {};
    return result;
}

std::string ImportResult::readAs() const {
    std::string out;
    if (encoding == CsvEncoding::Windows1256) {
        out = detected ? "read as Windows-1256 text, since it is not UTF-8"
                       : "read as Windows-1256 text";
    }
    if (separator == ';')
        out += out.empty() ? "cells separated by semicolons" : ", cells separated by semicolons";
    return out;
}

std::string rowCount(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " row" : " rows");
}

namespace {

bool isDigits(std::string_view s, std::size_t min, std::size_t max) {
    return s.size() >= min && s.size() <= max &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "1.23E+05", "-4E-10": what a spreadsheet writes for a number too long for its cell. The
// exponent's sign is always written, which no id or price of a register has.
bool isScientific(std::string_view s) {
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
    const std::size_t e = s.find_first_of("Ee");
    if (e == std::string_view::npos || e + 1 >= s.size()) return false;
    std::string_view mantissa = s.substr(0, e);
    const std::string_view exponent = s.substr(e + 2);
    if (s[e + 1] != '+' && s[e + 1] != '-') return false;
    // The decimal mark of the spreadsheet's locale: a point, or a comma ("1,23457E+11").
    const std::size_t point = mantissa.find_first_of(".,");
    if (point != std::string_view::npos) {
        if (!isDigits(mantissa.substr(point + 1), 1, 30)) return false;
        mantissa = mantissa.substr(0, point);
    }
    return isDigits(mantissa, 1, 30) && isDigits(exponent, 2, 3);
}

// A month's name as a cell holds it (Windows-1256 bytes) in UTF-8, lower case and without
// the accents of French, so that "DÉC" and "déc" are "dec".
std::string foldedMonth(std::string_view cell) {
    std::string text = search::foldAscii(cp1256::decode(cell));
    static constexpr std::pair<std::string_view, std::string_view> kAccents[] = {
        {"\xC3\xA9", "e"}, {"\xC3\x89", "e"}, {"\xC3\xA8", "e"}, {"\xC3\xAA", "e"},
        {"\xC3\xBB", "u"}, {"\xC3\x9B", "u"}, {"\xC3\xB9", "u"}, {"\xC3\xBC", "u"},
        {"\xC3\xA0", "a"}, {"\xC3\xA2", "a"}, {"\xC3\xB4", "o"}, {"\xC3\xAE", "i"},
        {"\xC3\xAF", "i"}, {"\xC3\xA7", "c"},
    };
    for (const auto& [accented, plain] : kAccents) {
        for (auto at = text.find(accented); at != std::string::npos; at = text.find(accented, at))
            text.replace(at, accented.size(), plain);
    }
    return text;
}

// The names and short forms of the months as spreadsheets write them in English, French,
// German and Arabic (Egypt and the Gulf, and the Levant's), folded as above.
bool isMonth(std::string_view cell) {
    static constexpr std::string_view kMonths[] = {
        // English
        "january",
        "february",
        "march",
        "april",
        "may",
        "june",
        "july",
        "august",
        "september",
        "october",
        "november",
        "december",
        "jan",
        "feb",
        "mar",
        "apr",
        "jun",
        "jul",
        "aug",
        "sep",
        "sept",
        "oct",
        "nov",
        "dec",
        // French (also "mai", "juin", "mars", "sept", "oct", "nov" above or below)
        "janvier",
        "janv",
        "fevrier",
        "fevr",
        "fev",
        "mars",
        "avril",
        "avr",
        "mai",
        "juin",
        "juillet",
        "juil",
        "aout",
        "septembre",
        "octobre",
        "novembre",
        "decembre",
        // German
        "januar",
        "februar",
        "maerz",
        "mrz",
        "juni",
        "juli",
        "oktober",
        "okt",
        "dezember",
        "dez",
        // Arabic, Egypt and the Gulf
        "\u064A\u0646\u0627\u064A\u0631",
        "\u0641\u0628\u0631\u0627\u064A\u0631",
        "\u0645\u0627\u0631\u0633",
        "\u0623\u0628\u0631\u064A\u0644",
        "\u0627\u0628\u0631\u064A\u0644",
        "\u0625\u0628\u0631\u064A\u0644",
        "\u0645\u0627\u064A\u0648",
        "\u064A\u0648\u0646\u064A\u0648",
        "\u064A\u0648\u0646\u064A\u0647",
        "\u064A\u0648\u0644\u064A\u0648",
        "\u064A\u0648\u0644\u064A\u0647",
        "\u0623\u063A\u0633\u0637\u0633",
        "\u0627\u063A\u0633\u0637\u0633",
        "\u0633\u0628\u062A\u0645\u0628\u0631",
        "\u0623\u0643\u062A\u0648\u0628\u0631",
        "\u0627\u0643\u062A\u0648\u0628\u0631",
        "\u0646\u0648\u0641\u0645\u0628\u0631",
        "\u062F\u064A\u0633\u0645\u0628\u0631",
        // Arabic, the Levant (the two-word names are joined by isNamedDate)
        "\u0634\u0628\u0627\u0637",
        "\u0622\u0630\u0627\u0631",
        "\u0646\u064A\u0633\u0627\u0646",
        "\u0623\u064A\u0627\u0631",
        "\u062D\u0632\u064A\u0631\u0627\u0646",
        "\u062A\u0645\u0648\u0632",
        "\u0622\u0628",
        "\u0623\u064A\u0644\u0648\u0644",
        "\u062A\u0634\u0631\u064A\u0646_1",
        "\u062A\u0634\u0631\u064A\u0646_2",
        "\u0643\u0627\u0646\u0648\u0646_1",
        "\u0643\u0627\u0646\u0648\u0646_2",
    };
    if (cell.size() < 3 && !(cell.size() == 2 && static_cast<unsigned char>(cell[0]) >= 0x80)) {
        return false;  // "آب" is two bytes in Windows-1256
    }
    std::string folded = foldedMonth(cell);
    if (!folded.empty() && folded.back() == '.') folded.pop_back();  // "déc.", "janv."
    return std::find(std::begin(kMonths), std::end(kMonths), folded) != std::end(kMonths);
}

// "Dec-05", "5-Dec", "05-Dec-2005", "5 December 2005", "déc.-05", "05. Okt 2005": a month
// name with one or two numbers, joined by hyphens or blanks.
bool isNamedDate(std::string_view cell) {
    // The Levant's two-word months ("كانون الأول") as one word, in Windows-1256.
    std::string s(cell);
    static const std::pair<std::string, std::string> kTwoWords[] = {
        {*cp1256::encode("\u062A\u0634\u0631\u064A\u0646 \u0627\u0644\u0623\u0648\u0644"),
         *cp1256::encode("\u062A\u0634\u0631\u064A\u0646_1")},
        {*cp1256::encode("\u062A\u0634\u0631\u064A\u0646 \u0627\u0644\u062B\u0627\u0646\u064A"),
         *cp1256::encode("\u062A\u0634\u0631\u064A\u0646_2")},
        {*cp1256::encode("\u0643\u0627\u0646\u0648\u0646 \u0627\u0644\u0623\u0648\u0644"),
         *cp1256::encode("\u0643\u0627\u0646\u0648\u0646_1")},
        {*cp1256::encode("\u0643\u0627\u0646\u0648\u0646 \u0627\u0644\u062B\u0627\u0646\u064A"),
         *cp1256::encode("\u0643\u0627\u0646\u0648\u0646_2")},
    };
    for (const auto& [words, word] : kTwoWords) {
        if (auto at = s.find(words); at != std::string::npos) s.replace(at, words.size(), word);
    }
    std::vector<std::string_view> parts;
    const std::string_view text(s);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '-' || text[i] == ' ') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (parts.size() < 2 || parts.size() > 3) return false;
    int months = 0;
    for (std::string_view p : parts) {
        if (isMonth(p)) {
            ++months;
            continue;
        }
        if (!p.empty() && p.back() == '.') p.remove_suffix(1);  // the German day, "05."
        if (!isDigits(p, 1, 4)) return false;
    }
    return months == 1;
}

// "1.234,50", "1 234,50", "1 234" (the blank a space or a no-break space), "1.234.567":
// digits in groups of three after the first, as a semicolon file's locale writes a
// thousands separator. A single point without a comma is left alone: "1.234" is a price of
// three decimals as registers write them.
bool hasThousandsSeparator(std::string_view s) {
    const std::size_t comma = s.find(',');
    const std::string_view whole = s.substr(0, comma);
    if (comma != std::string_view::npos && !isDigits(s.substr(comma + 1), 1, 3)) return false;
    std::vector<std::string_view> groups;
    char mark = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= whole.size(); ++i) {
        if (i < whole.size() && (whole[i] < '0' || whole[i] > '9')) {
            const char c = whole[i];
            if ((c != '.' && c != ' ' && c != '\xA0') || (mark && c != mark)) return false;
            mark = c;
        } else if (i < whole.size()) {
            continue;
        }
        groups.push_back(whole.substr(start, i - start));
        start = i + 1;
    }
    if (groups.size() < 2 || !isDigits(groups[0], 1, 3)) return false;
    for (std::size_t g = 1; g < groups.size(); ++g) {
        if (!isDigits(groups[g], 3, 3)) return false;
    }
    return mark != '.' || comma != std::string_view::npos || groups.size() > 2;
}

// "01.05.2026", "1/5/26", "2026-05-01": three numbers with one separator, a year first or
// last. A price never looks so; a registration id may ("12/1/2005"), so ids are spared.
bool isNumericDate(std::string_view s) {
    const std::size_t first = s.find_first_of("./-");
    if (first == std::string_view::npos) return false;
    const char sep = s[first];
    const std::size_t second = s.find(sep, first + 1);
    if (second == std::string_view::npos || s.find(sep, second + 1) != std::string_view::npos) {
        return false;
    }
    const std::string_view a = s.substr(0, first);
    const std::string_view b = s.substr(first + 1, second - first - 1);
    const std::string_view c = s.substr(second + 1);
    if (!isDigits(b, 1, 2)) return false;
    return (isDigits(a, 1, 2) && (isDigits(c, 2, 2) || isDigits(c, 4, 4))) ||
           (isDigits(a, 4, 4) && isDigits(c, 1, 2));
}

}  // namespace

const char* spreadsheetForm(std::string_view cell, Column column, char separator) {
    if (column != Column::ID && column != Column::PX) return nullptr;
    if (isScientific(cell)) return "a number in scientific notation";
    if (isNamedDate(cell)) return "a date";
    if (column == Column::PX && isNumericDate(cell)) return "a date";
    if (column == Column::PX && separator == ';') {
        const std::size_t comma = cell.find(',');
        if (comma != std::string_view::npos && isDigits(cell.substr(0, comma), 1, 9)) {
            if (isDigits(cell.substr(comma + 1), 1, 2)) return "a price with a decimal comma";
            if (isDigits(cell.substr(comma + 1), 3, 3)) {
                return "a price with a decimal comma or a thousands separator";
            }
        }
        if (hasThousandsSeparator(cell)) return "a price with a thousands separator";
    }
    return nullptr;
}

int lastRowWithText(const DrugTable& table) {
    for (int r = table.extent(); r >= 1; --r) {
        for (Column c : kAllColumns) {
            if (!table.cell(c, r).empty()) return r;
        }
    }
    return 0;
}

bool writeRegisterCsv(const DrugTable& table, std::ostream& out, bool byteOrderMark) {
    const int last = lastRowWithText(table);
    if (byteOrderMark) out << "\xEF\xBB\xBF";
    std::string line;
    auto write = [&](auto&& cellOf) {
        line.clear();
        bool first = true;
        for (Column c : kAllColumns) {
            if (!first) line += ',';
            first = false;
            line += csv::quote(cellOf(c));
        }
        // CR LF on every platform, as RFC 4180 has it; a line break inside a quoted cell
        // stays as the cell holds it.
        line += "\r\n";
        out << line;
    };
    write([](Column c) { return columnName(c); });
    for (int r = 1; r <= last && out; ++r) {
        write([&](Column c) -> std::string_view { return table.cell(c, r); });
    }
    return static_cast<bool>(out);
}

std::string registerCsv(const DrugTable& table, bool byteOrderMark) {
    std::ostringstream out;
    writeRegisterCsv(table, out, byteOrderMark);
    return std::move(out).str();
}

}  // namespace vadem::data
