#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/DrugTable.h"

// One data file: fixed records of 128 bytes, each a 16-bit little-endian length and up
// to 126 bytes of Windows-1256 text.
namespace vadem::record_file {

inline constexpr std::size_t kRecordSize = 128;
inline constexpr std::size_t kMaxText = 126;
// A file holds one record per row of the table.
inline constexpr std::size_t kMaxRecords = static_cast<std::size_t>(kRowCount);
// The most of a file that is ever read: its first 13000 records.
inline constexpr std::size_t kMaxFileBytes = kMaxRecords * kRecordSize;

// A byte that stands for no character of a text (0x00-0x1F, 0x7F): what `vadem-data check`
// calls damage and `vadem-data import` refuses.
constexpr bool isControlByte(unsigned char b) {
    return b < 0x20 || b == 0x7F;
}

struct Parsed {
    std::vector<std::string> cells;  // raw bytes of records 1..n (index 0 is record 1)
    std::size_t records = 0;         // records present, a partial last one included
    std::size_t overLong = 0;        // length fields above 126
    bool partialLast = false;        // the file ends inside a record
    bool truncatedText = false;      // a length field runs past the end of the file
};

// How many records parse() reads from a file of `size` bytes.
inline std::size_t recordCount(std::size_t size) {
    const std::size_t available = (size + kRecordSize - 1) / kRecordSize;
    return available < kMaxRecords ? available : kMaxRecords;
}

// The text of record `i` (0-based, below recordCount) as parse() reads it, without a copy.
// Inline: the start-up reads it for every cell of the register.
inline std::string_view recordText(std::string_view bytes, std::size_t i) {
    const std::string_view rec = bytes.substr(i * kRecordSize, kRecordSize);
    if (rec.size() < 2) return {};  // not even a whole length field
    const std::size_t len = static_cast<unsigned char>(rec[0]) |
                            (static_cast<std::size_t>(static_cast<unsigned char>(rec[1])) << 8);
    return rec.substr(2, std::min({len, kMaxText, rec.size() - 2}));
}

// Reads at most kMaxRecords records. Never reads outside `bytes`: a length field above
// 126 is cut to 126, and a partial last record is read as far as the file goes.
Parsed parse(std::string_view bytes);
// The same for the first bytes of a file of `fileSize` bytes (a reader never holds more of
// a file than kMaxFileBytes): `records` and `partialLast` describe the whole file.
Parsed parse(std::string_view firstBytes, std::uint64_t fileSize);

// One record per cell, each cell already Windows-1256 and at most 126 bytes.
std::string encode(const std::vector<std::string>& cells);

}  // namespace vadem::record_file
