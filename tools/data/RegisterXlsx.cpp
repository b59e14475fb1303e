#include "data/RegisterXlsx.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "base/Paths.h"
#include "catalogue/Cp1256.h"
#include "data/RegisterCsv.h"

namespace vadem::data {
namespace {

// Characters, not bytes: a column of Arabic names is as wide as one of Latin ones.
std::size_t characters(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
    }));
}

// Column widths in the spreadsheet's character units: room for the longest text and a
// little margin, but a column of 126-character names is not made a screen wide.
constexpr double kMinWidth = 6;
constexpr double kMaxWidth = 60;
constexpr double kMargin = 2;

}  // namespace

Result<void> writeRegisterXlsx(const DrugTable& table, const std::filesystem::path& file) {
    const std::filesystem::path partial = pathFromUtf8(pathToUtf8(file) + ".partial");
    {
        // The library would print its own message on standard error for a folder that is
        // not there or not writable; this says it once, as the tool says everything.
        errno = 0;
        std::ofstream probe(partial, std::ios::binary);
        if (!probe) {
            return fail("cannot write " + file.string() +
                        (errno ? std::string(": ") + std::strerror(errno) : std::string()));
        }
    }
    lxw_workbook* book = workbook_new(partial.string().c_str());
    if (!book) return fail("cannot create " + partial.string());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Register");
    // "@" is the text format: what a user types into a cell later stays text as well.
    lxw_format* text = workbook_add_format(book);
    format_set_num_format(text, "@");
    lxw_format* header = workbook_add_format(book);
    format_set_num_format(header, "@");
    format_set_bold(header);

    lxw_error error = LXW_NO_ERROR;
    auto put = [&](int row, int col, std::string_view cell, lxw_format* format) {
        if (error != LXW_NO_ERROR || cell.empty()) return;
        error =
            worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                   std::string(cell).c_str(), format);
    };
    std::array<std::size_t, kColumnCount> widest{};
    const int last = lastRowWithText(table);
    for (int col = 0; col < kColumnCount; ++col) {
        const Column c = kAllColumns[static_cast<std::size_t>(col)];
        put(0, col, columnName(c), header);
        widest[static_cast<std::size_t>(col)] = columnName(c).size();
        for (int r = 1; r <= last; ++r) {
            const std::string_view cell = table.cell(c, r);
            put(r, col, cell, text);
            widest[static_cast<std::size_t>(col)] =
                std::max(widest[static_cast<std::size_t>(col)], characters(cell));
        }
    }
    for (int col = 0; col < kColumnCount; ++col) {
        const double width =
            std::clamp(static_cast<double>(widest[static_cast<std::size_t>(col)]) + kMargin,
                       kMinWidth, kMaxWidth);
        if (error == LXW_NO_ERROR) {
            error = worksheet_set_column(sheet, static_cast<lxw_col_t>(col),
                                         static_cast<lxw_col_t>(col), width, text);
        }
    }
    worksheet_set_row(sheet, 0, LXW_DEF_ROW_HEIGHT, header);
    worksheet_freeze_panes(sheet, 1, 0);

    const lxw_error closed = workbook_close(book);  // frees the workbook whatever happens
    if (error == LXW_NO_ERROR) error = closed;
    std::error_code ec;
    if (error != LXW_NO_ERROR) {
        std::filesystem::remove(partial, ec);
        return fail("cannot write " + file.string() + ": " + lxw_strerror(error));
    }
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return fail("cannot write " + file.string() + ": " + ec.message());
    }
    return {};
}

}  // namespace vadem::data
