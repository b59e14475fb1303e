// libFuzzer target: any bytes as a CSV register, read as UTF-8, as Windows-1256 and with
// the encoding detected. The importer must not crash; detection must give what reading in
// the encoding it chose gives; and whatever it accepts must survive record files and export
// unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Cp1256.h"
#include "catalogue/RecordFile.h"
#include "data/RegisterCsv.h"

namespace {

using namespace vadem;

void roundTrip(const data::ImportResult& first) {
    // Reused between runs (a fresh table costs more than the import); each column is
    // assigned whole, which empties the rows of the run before.
    static DrugTable table;
    for (Column c : kAllColumns) {
        const auto& cells = first.cells.columns[static_cast<std::size_t>(c)];
        record_file::Parsed back = record_file::parse(record_file::encode(cells));
        if (back.cells != cells) std::abort();
        std::vector<std::string> decoded;
        decoded.reserve(cells.size());
        for (const std::string& cell : cells)
            decoded.push_back(cp1256::decode(cell));
        table.assignColumn(c, std::move(decoded));
    }
    data::ImportResult second = data::readRegisterCsv(data::registerCsv(table));
    if (!second.ok()) std::abort();
    // Export stops at the last row with text; the rows after it are empty in both.
    for (Column c : kAllColumns) {
        const auto& a = first.cells.columns[static_cast<std::size_t>(c)];
        const auto& b = second.cells.columns[static_cast<std::size_t>(c)];
        if (b.size() > a.size()) std::abort();  // a row of an earlier run came back
        for (std::size_t r = 0; r < a.size(); ++r) {
            if (a[r] != (r < b.size() ? b[r] : std::string())) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    data::ImportResult detected = data::readRegisterCsv(text);
    if (detected.encoding == data::CsvEncoding::Detect) std::abort();
    for (auto given : {data::CsvEncoding::Utf8, data::CsvEncoding::Windows1256}) {
        data::ImportResult read = data::readRegisterCsv(text, 20, given);
        if (read.ok()) roundTrip(read);
        if (given != detected.encoding) continue;
        if (read.ok() != detected.ok() || read.separator != detected.separator) std::abort();
        if (read.ok() && read.cells.columns != detected.cells.columns) std::abort();
    }
    return 0;
}
