#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/PublishedList.h"
#include "data/RegisterCsv.h"

namespace vadem::data {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFindings = 1;  // rejected input, failed write, or check findings
inline constexpr int kExitUsage = 2;

// Reads a register file as import does (the program's update reads it so too), through
// `mapper` (a published list's mapping and clean-up, as import's --map, --clean and --cut
// give them; afterwards what it found: the header, the mapping, the cells changed), telling on
// `err` how it was read when that is not plain UTF-8 with commas, and, when it is refused,
// every problem found and what to do, in the tool's words; nullopt then.
std::optional<ImportResult> readRegisterFile(const std::string& file, CsvEncoding encoding,
                                             PublishedListMapper& mapper, std::ostream& err);

// The whole of `vadem-data`: `args` are the words after the program name.
int runDataTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vadem::data
