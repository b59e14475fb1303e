#include "data/RegisterCsv.h"

#include <algorithm>
#include <cstdio>
#include <optional>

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

std::string ImportProblem::describe() const {
    std::string out = "line " + std::to_string(line);
    if (!column.empty()) out += ", " + column;
    return out + ": " + message;
}

ImportResult readRegisterCsv(std::string_view text, std::size_t maxProblems) {
    ImportResult result;
    auto add = [&](std::size_t line, std::string column, std::string message) {
        if (result.problems.size() >= maxProblems) {
            result.more = true;
            return;
        }
        result.problems.push_back({line, std::move(column), std::move(message)});
    };

    csv::Parsed parsed = csv::parse(text);
    if (parsed.records.empty()) {
        if (parsed.ok) {
            add(1, "",
                "the file is empty; its first line must name the columns " + allColumnNames());
        } else {
            add(parsed.error.line, "", parsed.error.message);
        }
        return result;
    }

    // The header: each of the ten names once, in any order, nothing else.
    const auto& header = parsed.records.front().fields;
    std::array<std::optional<std::size_t>, kColumnCount> fieldOf{};
    for (std::size_t f = 0; f < header.size(); ++f) {
        std::string where = "column " + std::to_string(f + 1);
        auto c = columnByName(header[f]);
        if (!c) {
            add(1, where,
                "unknown column \"" + header[f] + "\"; the columns are " + allColumnNames() +
                    " (letter case counts)");
            continue;
        }
        auto& slot = fieldOf[static_cast<std::size_t>(*c)];
        if (slot) {
            add(1, where,
                "column " + header[f] + " is named twice (also column " +
                    std::to_string(*slot + 1) + ")");
            continue;
        }
        slot = f;
    }
    for (Column c : kAllColumns) {
        if (!fieldOf[static_cast<std::size_t>(c)]) {
            add(1, "", "column " + std::string(columnName(c)) + " is missing from the header");
        }
    }
    if (!result.ok()) return result;

    std::size_t dataLines = parsed.records.size() - 1;
    if (dataLines > record_file::kMaxRecords) {
        add(parsed.records[record_file::kMaxRecords + 1].line, "",
            "more than 13000 data lines (" + std::to_string(dataLines) +
                "); the register holds at most 13000 products");
        return result;
    }

    for (auto& col : result.cells.columns)
        col.reserve(dataLines);
    for (std::size_t r = 1; r < parsed.records.size(); ++r) {
        const csv::Record& rec = parsed.records[r];
        if (rec.fields.size() != header.size()) {
            add(rec.line, "",
                "the line has " + fieldCount(rec.fields.size()) + ", the header " +
                    fieldCount(header.size()) +
                    "; check for a missing or extra comma, or a comma that needs quotes");
            continue;
        }
        for (Column c : kAllColumns) {
            const std::string& cell = rec.fields[*fieldOf[static_cast<std::size_t>(c)]];
            std::string where = "column " + std::string(columnName(c));
            if (std::size_t at = invalidUtf8At(cell); at != std::string_view::npos) {
                add(rec.line, where,
                    "the text is not valid UTF-8 (byte " + std::to_string(at + 1) +
                        "); save the file as UTF-8");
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
            result.cells.columns[static_cast<std::size_t>(c)].push_back(std::move(*bytes));
        }
    }
    if (!result.ok()) result.cells = {};
    if (!parsed.ok) {
        add(parsed.error.line,
            parsed.error.field ? "field " + std::to_string(parsed.error.field) : "",
            parsed.error.message);
        result.cells = {};
    }
    return result;
}

std::string registerCsv(const DrugTable& table, bool byteOrderMark) {
    int last = 0;
    for (int r = table.extent(); r >= 1 && last == 0; --r) {
        for (Column c : kAllColumns) {
            if (!table.cell(c, r).empty()) {
                last = r;
                break;
            }
        }
    }
    std::string out = byteOrderMark ? "\xEF\xBB\xBF" : "";
    auto line = [&out](auto&& cellOf) {
        bool first = true;
        for (Column c : kAllColumns) {
            if (!first) out += ',';
            first = false;
            out += csv::quote(cellOf(c));
        }
        out += '\n';
    };
    line([](Column c) { return columnName(c); });
    for (int r = 1; r <= last; ++r) {
        line([&](Column c) -> std::string_view { return table.cell(c, r); });
    }
    return out;
}

}  // namespace vadem::data
