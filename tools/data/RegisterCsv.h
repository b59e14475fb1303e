#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/DrugTable.h"
#include "data/Csv.h"
#include "data/RecordMapper.h"

// The register as people maintain it: a CSV file whose header names the ten columns.
namespace vadem::data {

// The largest CSV file import reads. A register of 13000 rows of ten cells of 126
// characters, each three bytes of UTF-8 at most and quoted, is under 50 MB.
inline constexpr std::size_t kMaxCsvBytes = std::size_t{64} << 20;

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

// How the bytes of a CSV file are read. Spreadsheets on an Arabic system save plain "CSV"
// in Windows-1256, and the "UTF-8 CSV" choice with a byte-order mark.
enum class CsvEncoding {
    Detect,  // UTF-8 unless the file is not valid UTF-8 (and no byte-order mark says it is)
    Utf8,
    Windows1256,
};

struct ImportResult {
    EncodedRegister cells;
    std::vector<ImportProblem> problems;  // the first few; more exist when `more` is set
    bool more = false;
    // What to do about the problems, when one piece of advice covers them all.
    std::string advice;
    // How the file was read: the encoding (never Detect), whether it was detected rather
    // than given, and the separator taken from the header line.
    CsvEncoding encoding = CsvEncoding::Utf8;
    bool detected = false;
    char separator = ',';
    bool ok() const { return problems.empty(); }
    // How the file was read, where that is not UTF-8 with commas ("read as Windows-1256
    // text, since it is not UTF-8, cells separated by semicolons"); empty otherwise.
    std::string readAs() const;
};

// Checks the whole file and encodes it; nothing is kept when a problem is found. Data line
// n (counted after the header) becomes row n. At most `maxProblems` are collected, and the
// reading stops at the 13,001st data line (a blank one counts, unless only blank lines
// follow), so memory stays bounded whatever the text. A cell may not hold a control
// character (a tab, a line break, ...): check calls those damage. The separator is a
// semicolon when the header line holds semicolons and no comma. Registration ids and prices
// that a spreadsheet visibly turned into dates or scientific notation are refused (see
// spreadsheetForm).
// With a `mapper`, each record is checked as the mapper turns it (see RecordMapper).
ImportResult readRegisterCsv(std::string_view text, std::size_t maxProblems = 20,
                             CsvEncoding encoding = CsvEncoding::Detect,
                             RecordMapper* mapper = nullptr);

// Records from elsewhere (a workbook's rows), UTF-8, checked and encoded as readRegisterCsv
// checks a file's: `records` hands each to the function it is given, in order, until that
// returns false, and returns a fault that ended them early, if any.
using RecordSource =
    std::function<std::optional<csv::Error>(const std::function<bool(const csv::Record&)>&)>;
ImportResult readRegisterRecords(const RecordSource& records, std::size_t maxProblems = 20,
                                 RecordMapper* mapper = nullptr);

// What a spreadsheet makes of a registration id or price it took for a number or a date,
// when it saves the CSV again: "scientific notation" for "1.23E+05", "a date" for "Dec-05",
// "5-May-2005", "déc.-05", "Dez 05" (English, French, German and Arabic month names) or
// (prices only) "01.05.2026"; and, in a file separated by semicolons (what a spreadsheet
// writes where the decimal mark is a comma), a price with a decimal comma ("15,50"), three
// digits after a comma ("7,125") or a thousands separator ("1.234,50", "1 234"), which the
// program would read as 15, 7 and 1. nullptr for anything else. A column is
// refused only when it also holds cells not of these forms: a column wholly of them is the
// register's own way of writing it.
const char* spreadsheetForm(std::string_view cell, Column column, char separator = ',');

// A price written as a spreadsheet formats one for show: a currency before the number
// ("SAR 15.00", "$15.00", the riyal's sign) or digits grouped by commas ("1,234.50", in a
// file separated by commas or a workbook's rows), with or without a currency after it, which
// the program reads as another number (0, 1: its price searches take the number a text
// starts with). nullopt for any other text, a currency after the number alone ("15.00 LE")
// included, since that reads as its number. UTF-8.
struct PriceForShow {
    std::string number;  // the price alone: "1234.50"
    std::string what;    // "a currency", "a thousands separator", or both
};
std::optional<PriceForShow> priceForShow(std::string_view cell, char separator = ',');

// Characters that show nothing but set a text's direction or join or part its letters (the
// right-to-left mark, ...): a name may carry them unseen.
bool isInvisibleMark(char32_t cp);

// "1 row", "2 rows".
std::string rowCount(std::size_t n);

// The last row that has any non-empty cell, 0 for an empty table: where export stops.
int lastRowWithText(const DrugTable& table);

// The table as CSV: the header in the program's column order, then rows 1 up to the last
// row that has any non-empty cell. UTF-8, CR LF line ends on every platform; a byte-order mark when
// asked (some spreadsheets need it to read UTF-8).
std::string registerCsv(const DrugTable& table, bool byteOrderMark = false);
// The same written to `out` a row at a time; stops at the first row `out` refuses, and
// returns false then.
bool writeRegisterCsv(const DrugTable& table, std::ostream& out, bool byteOrderMark = false);

// A text as a message quotes it: control bytes as \xNN (so that nothing reaches a terminal
// as a command), invisible marks (isInvisibleMark) as \uNNNN (so that the text shows what
// it holds), and at most `maxBytes` of it, cut at a character and followed by "...".
std::string shown(std::string_view text, std::size_t maxBytes = std::string_view::npos);

}  // namespace vadem::data
