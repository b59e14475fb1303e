#pragma once

#include <filesystem>
#include <string>

#include "base/Result.h"
#include "data/RegisterCsv.h"
#include "files/Files.h"

namespace vadem::data {

// The bytes of one register file ("GX", ...) as import writes it: 13000 records, the rows
// after the last one of `cells` empty.
std::string encodedFile(const EncodedRegister& cells, const std::string& name);

// Replaces the register folder `dir` by one holding `cells` (files::Replacement, which says
// what is guaranteed): under the lock on importing into `dir`, after recovering what
// interrupted imports left. The report joins what the recovery and the replacement did.
Result<files::Report> writeRegisterFolder(const EncodedRegister& cells,
                                          const std::filesystem::path& dir,
                                          const files::ReplaceHooks& hooks = {});

}  // namespace vadem::data
