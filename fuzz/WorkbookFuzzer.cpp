// libFuzzer target: any bytes as a workbook. Opening and reading the sheet read when none is
// named (never a hidden one while another is not) must not crash, and must stay bounded in
// time and memory whatever the zip and its XML claim (nesting, tags, attributes, number
// formats); rows read go through import's checks with the guessed mapping and the clean-up,
// which must take whatever the reader hands over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string_view>

#include "data/PublishedList.h"
#include "data/WorkbookReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vadem::data;
    auto book = Workbook::fromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!book) return 0;
    if (book->sheetNames().empty()) std::abort();  // opened means a sheet to read
    if (book->hidden(book->firstVisibleSheet())) {
        for (const auto& name : book->sheetNames())
            if (!book->hidden(name)) std::abort();  // a visible sheet was passed over
    }
    SourceOptions options;
    options.clean = true;
    options.cut = true;
    PublishedListMapper mapper(options);
    std::size_t lastLine = 0;
    ImportResult imported = readRegisterRecords(
        [&](const std::function<bool(const csv::Record&)>& take) -> std::optional<csv::Error> {
            auto read = book->readRows("", [&](const csv::Record& rec) {
                // Rows come in order, each as whole as a CSV record is.
                if (rec.line <= lastLine || rec.fields.size() != rec.sizes.size() ||
                    rec.fields.size() > csv::kKeptFields || rec.fieldCount < rec.fields.size()) {
                    std::abort();
                }
                lastLine = rec.line;
                return take(rec);
            });
            if (read) return std::nullopt;
            return csv::Error{0, 0, read.error().message};
        },
        20, &mapper);
    mapper.finish(imported);
    if (imported.ok() && imported.cells.rows() > 13000) std::abort();
    return 0;
}
