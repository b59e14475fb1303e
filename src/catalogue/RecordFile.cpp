/*
 * Reads and writes the fixed 128-byte record files. parse takes each cell's text through
 * recordText and counts damage along the way; encode builds a file from cells.
 */
#include "catalogue/RecordFile.h"

#include <algorithm>
#include <stdexcept>

namespace vadem::record_file {

Parsed parse(std::string_view bytes) {
    Parsed p;
    // This count includes a partial last record, so 300 bytes gives 3, while n below is capped at
    // kMaxRecords.
    std::size_t available = (bytes.size() + kRecordSize - 1) / kRecordSize;
    p.records = available;
    p.partialLast = bytes.size() % kRecordSize != 0;
    std::size_t n = recordCount(bytes.size());
    p.cells.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::string_view rec = bytes.substr(i * kRecordSize, kRecordSize);
        if (rec.size() >= 2) {
            std::size_t len = static_cast<unsigned char>(rec[0]) |
                              (static_cast<std::size_t>(static_cast<unsigned char>(rec[1])) << 8);
            if (len > kMaxText) ++p.overLong;
            // A length within 126 that runs past the record's bytes marks truncation, which only a
            // short last record allows.
            if (std::min(len, kMaxText) > rec.size() - 2) p.truncatedText = true;
        }
        p.cells.emplace_back(recordText(bytes, i));
    }
    return p;
}

Parsed parse(std::string_view firstBytes, std::uint64_t fileSize) {
    Parsed p = parse(firstBytes);
    if (fileSize > firstBytes.size()) {
        p.records = static_cast<std::size_t>((fileSize + kRecordSize - 1) / kRecordSize);
        p.partialLast = fileSize % kRecordSize != 0;
    }
    return p;
}

std::string encode(const std::vector<std::string>& cells) {
    std::string out(cells.size() * kRecordSize, '\0');
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string& c = cells[i];
        if (c.size() > kMaxText) throw std::length_error("cell longer than 126 bytes");
        char* rec = out.data() + i * kRecordSize;
        // The length is stored little-endian; whatever the cell leaves of the record stays zero.
        rec[0] = static_cast<char>(c.size() & 0xFF);
        rec[1] = static_cast<char>(c.size() >> 8);
        std::copy(c.begin(), c.end(), rec + 2);
    }
    return out;
}

}  // namespace vadem::record_file
