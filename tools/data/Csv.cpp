/*
 * Reads CSV text in one pass over a byte index, building each Record field by field and handing it
 * to the caller's callback before starting the next, so a large file never has to be held as
 * records. parse collects every record through that same callback, and quote does the reverse for
 * writing a single field. Each field's text is cut at kKeptFieldBytes while its whole size is
 * still counted, which bounds memory on any input. The line counter also advances on line breaks
 * inside quoted fields, so every record and error names the file line it really starts on.
 */
#include "data/Csv.h"

#include <utility>

namespace vadem::data::csv {

std::optional<Error> read(std::string_view text, const std::function<bool(const Record&)>& take,
                          char separator) {
    // The byte-order mark is dropped here so it does not end up inside the first header name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // Empty text gives no record at all, whereas a single line break gives one blank record.
    if (text.empty()) return std::nullopt;

    std::size_t line = 1;
    std::size_t i = 0;
    const std::size_t n = text.size();
    Record record;
    record.line = line;
    std::string field;
    std::size_t fieldSize = 0;
    // add keeps at most kKeptFieldBytes of a field but counts every byte, so a 2000-byte field has
    // size 2000 with 1024 kept, and Record::cut reports it.
    auto add = [&](char c) {
        if (field.size() < kKeptFieldBytes) field += c;
        ++fieldSize;
    };
    while (true) {
        field.clear();
        fieldSize = 0;
        const std::size_t fieldNo = record.fieldCount + 1;
        if (i < n && text[i] == '"') {
            // An unclosed quote is reported at the line where it opened, which may lie far above
            // the end of the text.
            std::size_t openLine = line;
            ++i;
            while (true) {
                if (i >= n) {
                    return Error{openLine, fieldNo,
                                 "a quoted field is never closed: a double quote is missing"};
                }
                char c = text[i];
                if (c == '"') {
                    // Two quotes in a row stand for one literal quote; a single quote closes the
                    // field.
                    if (i + 1 < n && text[i + 1] == '"') {
                        add('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (c == '\n') ++line;
                add(c);
                ++i;
            }
            if (i < n && text[i] != separator && text[i] != '\n' && text[i] != '\r') {
                return Error{line, fieldNo,
                             "text after the closing quote of a field; a quote inside a quoted "
                             "field is written twice (\"\")"};
            }
        } else {
            while (i < n && text[i] != separator && text[i] != '\n' && text[i] != '\r') {
                if (text[i] == '"') {
                    return Error{line, fieldNo,
                                 "a double quote inside an unquoted field; put the field in "
                                 "quotes and write the quote twice (\"\")"};
                }
                add(text[i]);
                ++i;
            }
        }
        // Fields past kKeptFields are still counted in fieldCount, but nothing of them is stored.
        if (record.fields.size() < kKeptFields) {
            record.fields.push_back(field);
            record.sizes.push_back(fieldSize);
        }
        ++record.fieldCount;
        // Text that ends without a line break still hands over its last record; take's answer no
        // longer matters at that point.
        if (i >= n) {
            take(record);
            return std::nullopt;
        }
        if (text[i] == separator) {
            ++i;
            continue;
        }
        // A line break ends the record.
        if (text[i] == '\r') {
            // A carriage return is accepted only as part of CR LF; a lone one is an error for the
            // whole line (field 0).
            if (i + 1 >= n || text[i + 1] != '\n') {
                return Error{line, 0,
                             "a carriage return that does not end a line; save the file with "
                             "CR LF or LF line ends"};
            }
            ++i;
        }
        ++i;
        ++line;
        if (!take(record)) return std::nullopt;
        record.fields.clear();
        record.sizes.clear();
        record.fieldCount = 0;
        record.line = line;
        // A line break at the very end starts no further record, so "a\n" gives one record and no
        // trailing blank one.
        if (i >= n) return std::nullopt;
    }
}

Parsed parse(std::string_view text, char separator) {
    Parsed out;
    std::optional<Error> error = read(
        text,
        [&](const Record& r) {
            out.records.push_back(r);
            return true;
        },
        separator);
    if (error) {
        out.ok = false;
        out.error = std::move(*error);
    }
    // Blank lines at the end are what editors and spreadsheets leave behind.
    while (!out.records.empty() && out.records.back().blank())
        out.records.pop_back();
    return out;
}

std::string quote(std::string_view field) {
    // Leading or trailing blanks or tabs force quotes too, so " x" is written as "\" x\"".
    bool needs = field.find_first_of(",\"\r\n") != std::string_view::npos ||
                 (!field.empty() && (field.front() == ' ' || field.back() == ' ' ||
                                     field.front() == '\t' || field.back() == '\t'));
    if (!needs) return std::string(field);
    std::string out = "\"";
    for (char c : field) {
        // Every quote is doubled: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace vadem::data::csv
