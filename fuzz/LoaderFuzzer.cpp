// Ten data files of any lengths from one input: the loader reads every cell within its
// file, never more than a record carries, and never crashes, whatever the bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "catalogue/DrugTableLoader.h"
#include "catalogue/RecordFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first 20 bytes give each file's length (16 bits); the rest is shared out in
    // order. A length of 0xFFFF leaves the file untouched, as a missing file would.
    static vadem::DrugTable table;  // reused: a reload must not keep rows of the last one
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    if (in.size() < 20) return 0;
    std::size_t at = 20;
    for (std::size_t i = 0; i < vadem::kAllColumns.size(); ++i) {
        auto lo = static_cast<unsigned char>(in[2 * i]);
        auto hi = static_cast<unsigned char>(in[2 * i + 1]);
        std::size_t len = static_cast<std::size_t>(lo | (hi << 8));
        if (len == 0xFFFF) continue;
        std::size_t take = std::min(len, in.size() - at);
        std::string_view bytes = in.substr(at, take);
        at += take;
        vadem::Column c = vadem::kAllColumns[i];
        vadem::loadColumn(table, c, bytes);
        const std::size_t records = (bytes.size() + 127) / vadem::record_file::kRecordSize;
        for (int r = 1; r <= vadem::kRowCount; ++r) {
            const std::string_view cell = table.cell(c, r);
            // A cell decodes from at most 126 bytes, each at most 3 UTF-8 bytes; rows
            // past the file's end are empty.
            if (cell.size() > 126 * 3) std::abort();
            if (static_cast<std::size_t>(r) > records && !cell.empty()) std::abort();
            if (static_cast<std::size_t>(r) > records + 1) break;
        }
    }
    return 0;
}
