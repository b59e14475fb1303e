#include "data/RegisterCsv.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>

#include "catalogue/Cp1256.h"
#include "catalogue/RecordFile.h"
#include "data/Csv.h"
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
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (record_file::isControlByte(b)) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", b);
            out += buf;
        } else {
            out += ch;
        }
    }
    if (cut) out += "...";
    return out;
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
        : result_(result), maxProblems_(maxProblems) {}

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
                    "; check for a missing or extra comma, or a comma that needs quotes");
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
        result_.problems.push_back({line, "",
                                    "more than 13000 data lines; the register holds at most "
                                    "13000 products"});
    }

    void readRow(const csv::Record& rec) {
        if (rec.fieldCount != headerFields_) {
            add(rec.line, "",
                "the line has " + fieldCount(rec.fieldCount) + ", the header " +
                    fieldCount(headerFields_) +
                    "; check for a missing or extra comma, or a comma that needs quotes");
            return;
        }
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
            if (std::size_t at = invalidUtf8At(cell); at != std::string_view::npos) {
                add(rec.line, where,
                    "the text is not valid UTF-8 (byte " + std::to_string(at + 1) +
                        "); save the file as UTF-8");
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
                        std::to_string(characterAt(cell, at)) +
                        "; a register holds no tabs, line breaks or other control characters "
                        "(check reports them as damage); remove it");
                continue;
            }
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

    ImportResult& result_;
    const std::size_t maxProblems_;
    bool headerRead_ = false;
    csv::Record leadingBlank_;  // a blank first line, until it is known not to be the file's all
    std::size_t headerFields_ = 0;
    std::array<std::optional<std::size_t>, kColumnCount> fieldOf_{};
    std::size_t rows_ = 0;          // data lines so far, blank ones inside the file included
    std::size_t blankRun_ = 0;      // blank lines not yet known to be inside the file
    std::size_t blankRunLine_ = 0;  // the line of the first of them
};

}  // namespace

ImportResult readRegisterCsv(std::string_view text, std::size_t maxProblems) {
    ImportResult result;
    RegisterReader reader(result, maxProblems);
    std::optional<csv::Error> error =
        csv::read(text, [&](const csv::Record& rec) { return reader.take(rec); });
    if (error) {
        result.problems.push_back({error->line,
                                   error->field ? "field " + std::to_string(error->field) : "",
                                   error->message});
    } else if (!reader.headerRead()) {
        result.problems.push_back(
            {1, "", "the file is empty; its first line must name the columns " + allColumnNames()});
    }
    if (!result.ok()) result.cells = {};
    return result;
}

bool writeRegisterCsv(const DrugTable& table, std::ostream& out, bool byteOrderMark) {
    int last = 0;
    for (int r = table.extent(); r >= 1 && last == 0; --r) {
        for (Column c : kAllColumns) {
            if (!table.cell(c, r).empty()) {
                last = r;
                break;
            }
        }
    }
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
