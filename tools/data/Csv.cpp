#include "data/Csv.h"

#include <utility>

namespace vadem::data::csv {

Parsed parse(std::string_view text) {
    Parsed out;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.empty()) return out;

    auto fail = [&](std::size_t line, std::size_t field, std::string message) {
        out.ok = false;
        out.error = {line, field, std::move(message)};
        return out;
    };

    // Blank lines at the end are what editors and spreadsheets leave behind.
    auto dropTrailingBlankLines = [&] {
        while (!out.records.empty() && out.records.back().fields.size() == 1 &&
               out.records.back().fields[0].empty()) {
            out.records.pop_back();
        }
    };

    std::size_t line = 1;
    std::size_t i = 0;
    const std::size_t n = text.size();
    Record record{{}, line};
    std::string field;
    while (true) {
        field.clear();
        std::size_t fieldNo = record.fields.size() + 1;
        if (i < n && text[i] == '"') {
            std::size_t openLine = line;
            ++i;
            while (true) {
                if (i >= n) {
                    return fail(openLine, fieldNo,
                                "a quoted field is never closed: a double quote is missing");
                }
                char c = text[i];
                if (c == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (c == '\n') ++line;
                field += c;
                ++i;
            }
            if (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                return fail(line, fieldNo,
                            "text after the closing quote of a field; a quote inside a quoted "
                            "field is written twice (\"\")");
            }
        } else {
            while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                if (text[i] == '"') {
                    return fail(line, fieldNo,
                                "a double quote inside an unquoted field; put the field in "
                                "quotes and write the quote twice (\"\")");
                }
                field += text[i];
                ++i;
            }
        }
        record.fields.push_back(field);
        if (i >= n) {
            out.records.push_back(std::move(record));
            dropTrailingBlankLines();
            return out;
        }
        if (text[i] == ',') {
            ++i;
            continue;
        }
        // A line break ends the record.
        if (text[i] == '\r') {
            if (i + 1 >= n || text[i + 1] != '\n') {
                return fail(line, 0,
                            "a carriage return that does not end a line; save the file with "
                            "CR LF or LF line ends");
            }
            ++i;
        }
        ++i;
        ++line;
        out.records.push_back(std::move(record));
        record = Record{{}, line};
        if (i >= n) {
            dropTrailingBlankLines();
            return out;
        }
    }
}

std::string quote(std::string_view field) {
    bool needs = field.find_first_of(",\"\r\n") != std::string_view::npos ||
                 (!field.empty() && (field.front() == ' ' || field.back() == ' ' ||
                                     field.front() == '\t' || field.back() == '\t'));
    if (!needs) return std::string(field);
    std::string out = "\"";
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace vadem::data::csv
