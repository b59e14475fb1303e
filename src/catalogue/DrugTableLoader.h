#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "catalogue/DrugTable.h"
#include "files/Files.h"

namespace vadem {

// The ten file names, in the order the loader reads them ("GX", "TX", ...).
std::vector<std::string> dataFileNames();

// Why one data file could not be read.
struct FileProblem {
    std::string file;    // "GX", "TX", ...
    std::string reason;  // "missing" or "unreadable (<why>)"
};

// The one text of a load problem, for the program's start-up message and the data tool
// alike: one line per file, "data/GX: missing", with the folder as it was given; then, when
// the folder itself is missing but an interrupted import left the register beside it, the
// survivingRegisterNote.
std::string describeLoadProblems(const std::filesystem::path& dataDir,
                                 const std::vector<FileProblem>& problems,
                                 const std::optional<std::filesystem::path>& survivor);

// Where a register survives beside a missing folder `dataDir`, and what to do about it.
std::string survivingRegisterNote(const std::filesystem::path& dataDir,
                                  const std::filesystem::path& survivor);

// Fills one column from the bytes of its file: rows past the end of a short file are
// empty, a length field above 126 gives 126 bytes, a partial record what the file holds.
void loadColumn(DrugTable& table, Column column, std::string_view fileBytes);

// Fills every column from the ten files in `dataDir`, decoding Windows-1256 once, and reads
// them as one whole (files::readFolder): an import that replaces the folder meanwhile gives
// the old register or the new one, never a mix. At most 13000 records of a file are read;
// rows past the end of a short file stay empty. When a file cannot be read, the error is
// describeLoadProblems(...) and the table is not to be used. `hook` is a test seam
// (files::StepHook).
Result<void> loadDrugTable(const std::filesystem::path& dataDir, DrugTable& table,
                           const files::StepHook& hook = {});

// Asks the system for the ten files of `dataDir` ahead of a loadDrugTable of them, and
// returns at once (files::readAheadFolder).
void readAheadRegister(const std::filesystem::path& dataDir);

// For a register that loads but is damaged (a file cut inside a record, or holding fewer
// records than the others: rows past its end read empty): one line for the status line,
// English and Arabic, naming each such file and pointing to vadem-data check. Empty when
// there is no such damage. Looks at the files' sizes only.
std::string damageNotice(const std::filesystem::path& dataDir);

}  // namespace vadem
