#pragma once

#include <filesystem>

#include "base/Result.h"
#include "catalogue/DrugTable.h"

namespace vadem::data {

// The table as a workbook: one sheet with the header and rows 1 up to the last row that has
// any text, as export writes them in CSV. Every cell is a text cell (so "12/2005" stays an
// id, "15.00" a price, "007" keeps its zeros, and a spreadsheet converts nothing), the header
// row is bold and frozen, and each column is as wide as its longest text. The workbook is
// written into a new file of a fresh name beside `file` and renamed onto it when whole;
// `file` may be a regular file or a new name, nothing else (not a link, a device, a FIFO or
// a folder).
Result<void> writeRegisterXlsx(const DrugTable& table, const std::filesystem::path& file);

}  // namespace vadem::data
