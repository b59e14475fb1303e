#include "data/RegisterXlsx.h"

#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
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

// Refuses what a workbook may not replace: only a regular file or a new name may be
// written, never a device, a FIFO, a folder or a link (replaced, the link would be lost and
// its target left as it was).
Result<void> mayBeReplaced(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(file, ec);
    const std::string name = pathToUtf8(file);
    switch (st.type()) {
        case fs::file_type::not_found:
        case fs::file_type::regular:
            return {};
        case fs::file_type::none:
            return fail("cannot write " + name + ": " + ec.message());
        case fs::file_type::directory:
            return fail(name + " is a folder; give the workbook a file name (for example " +
                        pathToUtf8(file / "register.xlsx") + ")");
        case fs::file_type::symlink: {
            const fs::path target = fs::read_symlink(file, ec);
            return fail(name + " is a symbolic link" +
                        (ec ? std::string() : " to " + pathToUtf8(target)) +
                        "; give the file itself, or a new name");
        }
        case fs::file_type::fifo:
            return fail(name + " is a FIFO, not a regular file; give a file name for the workbook");
        case fs::file_type::block:
        case fs::file_type::character:
            return fail(name +
                        " is a device, not a regular file; give a file name for the workbook");
        default:
            return fail(name + " is not a regular file; give a file name for the workbook");
    }
}

// A new file beside `file`, created here and now (no file of the user's can bear its name):
// the workbook is written into it and renamed onto `file` when whole.
Result<std::filesystem::path> freshDraftFor(const std::filesystem::path& file) {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path draft =
            pathFromUtf8(pathToUtf8(file) + "." + std::to_string(rd() % 1000000) + ".partial");
        errno = 0;
        if (std::FILE* f = std::fopen(draft.string().c_str(), "wbx")) {
            std::fclose(f);
            return draft;
        }
        if (errno != EEXIST) {
            return fail("cannot write " + pathToUtf8(file) +
                        (errno ? std::string(": ") + std::strerror(errno) : std::string()));
        }
    }
    return fail("cannot find a free name for the workbook's draft beside " + pathToUtf8(file));
}

// The workbook library prints its own lines on standard error before failing; the tool says
// once what failed, so they go nowhere while it works.
class LibraryQuiet {
public:
    LibraryQuiet() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~LibraryQuiet() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
    }
    LibraryQuiet(const LibraryQuiet&) = delete;
    LibraryQuiet& operator=(const LibraryQuiet&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

Result<void> writeRegisterXlsx(const DrugTable& table, const std::filesystem::path& file) {
    if (auto ok = mayBeReplaced(file); !ok) return ok.error();
    auto draft = freshDraftFor(file);
    if (!draft) return draft.error();
    const std::filesystem::path partial = *draft;
    LibraryQuiet quiet;
    lxw_workbook* book = workbook_new(partial.string().c_str());
    if (!book) {
        std::error_code ec;
        std::filesystem::remove(partial, ec);
        return fail("cannot write " + pathToUtf8(file));
    }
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

    errno = 0;
    const lxw_error closed = workbook_close(book);  // frees the workbook whatever happens
    const int closeErrno = errno;
    if (error == LXW_NO_ERROR) error = closed;
    std::error_code ec;
    if (error != LXW_NO_ERROR) {
        std::filesystem::remove(partial, ec);
        return fail("cannot write " + file.string() + ": " + lxw_strerror(error) +
                    (closed != LXW_NO_ERROR && closeErrno
                         ? std::string(" (") + std::strerror(closeErrno) + ")"
                         : std::string()));
    }
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return fail("cannot write " + file.string() + ": " + ec.message());
    }
    return {};
}

}  // namespace vadem::data
