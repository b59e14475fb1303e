#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/Result.h"
#include "data/ColumnMapping.h"

// The column mappings a user confirmed for published lists, kept so that the next file with
// the same header is proposed the same mapping. Each is a text file in the form
// `vadem-data import --map` reads, in a folder beside the register that whoever may update
// the register may write ("DIR.mappings", as "DIR.previous").
namespace vadem::ui {

// The folder of the mappings kept for the register in `dir`.
std::filesystem::path mappingsOf(const std::filesystem::path& dir);

// The file a mapping for `header` is kept in: named by a hash of its names, blanks at either
// end dropped and in any letter case, so that only the same columns share one.
std::filesystem::path keptMappingFile(const std::filesystem::path& dir,
                                      const std::vector<std::string>& header);

// The mapping kept for `header`, when there is one that still fits it.
std::optional<data::ColumnMapping> keptMapping(const std::filesystem::path& dir,
                                               const std::vector<std::string>& header);

// Keeps `mapping` for files with `header`; the file written, or why it could not be.
Result<std::filesystem::path> keepMapping(const std::filesystem::path& dir,
                                          const std::vector<std::string>& header,
                                          const data::ColumnMapping& mapping);

}  // namespace vadem::ui
