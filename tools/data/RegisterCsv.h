#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/DrugTable.h"

// The register as people maintain it: a CSV file whose header names the ten columns.
namespace vadem::data {

// Cells ready for the record files: Windows-1256 bytes, at most 126 per cell.
struct EncodedRegister {
    std::array<std::vector<std::string>, kColumnCount> columns;  // index 0 is row 1
    std::size_t rows() const { return columns[0].size(); }
};

struct ImportProblem {
    std::size_t line = 0;  // file line, from 1 (the header is line 1)
    std::string column;    // "TX", or "column 3" for a header field, empty for a whole line
    std::string message;
    // "line 7, column TX: ..."
    std::string describe() const;
};

struct ImportResult {
    EncodedRegister cells;
    std::vector<ImportProblem> problems;  // the first few; more exist when `more` is set
    bool more = false;
    bool ok() const { return problems.empty(); }
};

// Checks the whole file and encodes it; nothing is kept when a problem is found. Data line
// n (counted after the header) becomes row n. At most `maxProblems` are collected.
ImportResult readRegisterCsv(std::string_view text, std::size_t maxProblems = 20);

// The table as CSV: the header in the program's column order, then rows 1 up to the last
// row that has any non-empty cell. UTF-8, LF line ends; a byte-order mark when asked
// (some spreadsheets need it to read UTF-8).
std::string registerCsv(const DrugTable& table, bool byteOrderMark = false);

}  // namespace vadem::data
