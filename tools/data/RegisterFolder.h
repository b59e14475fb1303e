#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Result.h"
#include "data/RegisterCsv.h"
#include "files/Files.h"

namespace vadem::data {

// The bytes of one register file ("GX", ...) as import writes it: 13000 records, the rows
// after the last one of `cells` empty.
std::string encodedFile(const EncodedRegister& cells, const std::string& name);

// The ten files of the register in `dir`, whole, in dataFileNames() order; an error naming
// each file that cannot be read.
Result<std::vector<std::string>> registerFiles(const std::filesystem::path& dir);

// Those files as a replacement asks for them, by name.
std::function<std::string(const std::string& name)> contentOf(
    const std::vector<std::string>& files);

// Replaces the register folder `dir` by one holding `cells` (files::Replacement, which says
// what is guaranteed): under the lock on importing into `dir`, after recovering what
// interrupted imports left. The report joins what the recovery and the replacement did.
Result<files::Report> writeRegisterFolder(const EncodedRegister& cells,
                                          const std::filesystem::path& dir,
                                          const files::ReplaceHooks& hooks = {});

}  // namespace vadem::data
