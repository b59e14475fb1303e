#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "data/Csv.h"

// Workbooks (.xlsx) as spreadsheets save them, read through libzip and expat: the sheet's
// rows as records, each cell as the text the spreadsheet shows for it.
namespace vadem::data {

// What is read of a workbook at most, whatever its zip says: a part read whole (the list of
// sheets, the styles, the shared strings) and the sheet, which is read as it streams. A
// register's sheet of 13000 rows of ten cells is a few megabytes of XML.
inline constexpr std::uint64_t kMaxWorkbookPartBytes = std::uint64_t{64} << 20;
inline constexpr std::uint64_t kMaxSheetBytes = std::uint64_t{256} << 20;
inline constexpr std::size_t kMaxSharedStrings = 1'000'000;
// What no workbook's XML holds, refused before it costs: elements nested deeper (a sheet
// nests a dozen), an element of more attributes, a tag (or comment) longer, and a number
// format longer (each is read for every cell of its style).
inline constexpr std::size_t kMaxXmlDepth = 64;
inline constexpr std::size_t kMaxXmlAttributes = 256;
inline constexpr std::uint64_t kMaxXmlMarkup = std::uint64_t{1} << 20;
inline constexpr std::size_t kMaxNumberFormatBytes = 1024;

class Workbook {
public:
    // Opens the zip and reads the list of sheets, the number formats and the shared strings.
    // A file that is not a zip, a damaged one, or one without the parts of a workbook is an
    // error that says so.
    static Result<Workbook> open(const std::filesystem::path& file);
    // The same from bytes in memory, which must outlive the workbook.
    static Result<Workbook> fromBytes(std::string_view bytes);

    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    const std::vector<std::string>& sheetNames() const;
    // Whether the sheet of that name is hidden (a spreadsheet shows no tab for it).
    bool hidden(const std::string& sheet) const;
    // The sheet read when none is named: the first that is not hidden (the first of all
    // when every one is).
    const std::string& firstVisibleSheet() const;

    // Hands the rows of the sheet named `sheet` (firstVisibleSheet() when empty) to `take` in
    // order, until it returns false, each as a record of its row number as line. The first row with
    // text is the header; rows without text before it are passed over, those after it are
    // records of empty fields when a row with text follows them, and nothing at the end. The
    // cells run from column A (one the sheet leaves out is empty) to the header's last
    // non-empty cell, or a row's own when it is later. Each cell is the text the spreadsheet
    // shows: a text cell's text, a number as its number format writes it (General and the
    // text format "@" as the number is stored, to 15 digits; "0.00" with two decimals; dates
    // and times as their format spells them, "m/d/yyyy" for the short date, whose form
    // depends on the system), TRUE or FALSE, an error as "#N/A". A fault of the sheet's XML
    // is an error, after the rows before it.
    Result<void> readRows(const std::string& sheet,
                          const std::function<bool(const csv::Record&)>& take);

    struct Impl;  // the reader's own

private:
    explicit Workbook(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// A number stored in a cell as the format `code` shows it ("0.00", "mmm-yy", "General",
// "@"); `date1904` for workbooks that count days from 1904. For tests and the reader.
std::string formatNumber(std::string_view stored, std::string_view code, bool date1904 = false);

// The format code of a built-in number format id, empty for none.
std::string_view builtinFormat(int id);

// Whether a file's first bytes are a zip's, as every workbook is.
bool looksLikeZip(std::string_view firstBytes);

}  // namespace vadem::data
