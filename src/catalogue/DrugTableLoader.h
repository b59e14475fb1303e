#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/DrugTable.h"

namespace vadem {

struct FileProblem {
    std::string file;    // "GX", "TX", ...
    std::string reason;  // "missing" or "unreadable (<system message>)"
};

struct LoadResult {
    std::filesystem::path folder;       // the data folder, as an absolute path
    std::vector<FileProblem> problems;  // empty when every file was read
    bool ok() const { return problems.empty(); }
    // One line per problem, e.g. "data/GX: missing".
    std::string describe() const;
};

// Reads the whole of one file in one go. Returns false and sets `error` when the file
// does not exist ("missing") or cannot be read.
bool readWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& error);

// Fills one column from the bytes of its file: rows past the end of a short file are
// empty, a length field above 126 gives 126 bytes, a partial record what the file holds.
void loadColumn(DrugTable& table, Column column, std::string_view fileBytes);

// Fills every column from the ten files in `dataDir`, decoding Windows-1256 once.
// Rows past the end of a short file stay empty. Files that cannot be read are named
// in the result, and the table is then not to be used.
LoadResult loadDrugTable(const std::filesystem::path& dataDir, DrugTable& table);

}  // namespace vadem
