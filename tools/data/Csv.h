#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Comma-separated values as RFC 4180 has them: fields in double quotes may hold commas,
// doubled quotes and line breaks; lines end in CR LF or LF. A leading UTF-8 byte-order
// mark is skipped. Bytes are passed through as they are; checking them is the caller's.
namespace vadem::data::csv {

struct Record {
    std::vector<std::string> fields;
    std::size_t line = 0;  // the file line the record starts on, from 1
};

struct Error {
    std::size_t line = 0;   // the file line where the fault is
    std::size_t field = 0;  // 1-based field of the record, 0 when it concerns the whole line
    std::string message;
};

struct Parsed {
    std::vector<Record> records;
    bool ok = true;
    Error error;  // set when !ok; records then holds the records before the fault
};

// Reads every record. Blank lines at the very end are ignored; a blank line elsewhere is
// a record of one empty field.
Parsed parse(std::string_view text);

// One field as it must be written: quoted when it holds a comma, a quote, a line break or
// leading or trailing blanks (spreadsheets trim those otherwise).
std::string quote(std::string_view field);

}  // namespace vadem::data::csv
