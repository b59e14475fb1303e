#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Comma-separated values as RFC 4180 has them: fields in double quotes may hold commas,
// doubled quotes and line breaks; lines end in CR LF or LF. A leading UTF-8 byte-order
// mark is skipped. Bytes are passed through as they are; checking them is the caller's.
// The separator may be a semicolon instead, as spreadsheets write where the decimal mark
// is a comma; the rules are the same with it in place of the comma.
namespace vadem::data::csv {

// What of a record is kept, whatever the input: a hostile line of millions of fields or a
// field of megabytes costs no more than this. Every column a sheet can have (A to XFD) is
// kept, so that a published list's header is seen whole and any of its columns mapped.
inline constexpr std::size_t kKeptFields = 16'384;    // fields kept of a record; the rest counted
inline constexpr std::size_t kKeptFieldBytes = 1024;  // bytes kept of a field; the rest counted

struct Record {
    std::vector<std::string> fields;  // the first kKeptFields fields, each cut at kKeptFieldBytes
    std::vector<std::size_t> sizes;   // the whole size in bytes of each kept field
    std::size_t fieldCount = 0;       // every field of the record, kept or not
    std::size_t line = 0;             // the file line the record starts on, from 1

    // A line with nothing on it.
    bool blank() const { return fieldCount == 1 && sizes[0] == 0; }
    // The kept text of field f is only the start of it.
    bool cut(std::size_t f) const { return sizes[f] > fields[f].size(); }
};

struct Error {
    std::size_t line = 0;   // the file line where the fault is
    std::size_t field = 0;  // 1-based field of the record, 0 when it concerns the whole line
    std::string message;
};

// Reads the records one at a time, in order, handing each to `take`, which returns false to
// stop reading. Blank lines are records too (of one empty field), those at the end as well.
// Returns the first malformed place, if any; the records before it have been handed over.
std::optional<Error> read(std::string_view text, const std::function<bool(const Record&)>& take,
                          char separator = ',');

struct Parsed {
    std::vector<Record> records;
    bool ok = true;
    Error error;  // set when !ok; records then holds the records before the fault
};

// Every record (for tests and small inputs). Blank lines at the very end are ignored; a blank
// line elsewhere is a record of one empty field.
Parsed parse(std::string_view text, char separator = ',');

// One field as it must be written: quoted when it holds a comma, a quote, a line break or
// leading or trailing blanks (spreadsheets trim those otherwise).
std::string quote(std::string_view field);

}  // namespace vadem::data::csv
