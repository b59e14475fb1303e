#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "data/RegisterCsv.h"

namespace vadem::data {

// A test seam: called before each step of writing ("create folder", "write GX", ...,
// "sync folder", "put in place"); returning true makes that step fail as a full disk would.
struct WriteHooks {
    std::function<bool(std::string_view step)> failBefore;
};

struct WriteResult {
    bool ok = false;
    std::string error;    // what failed, when !ok
    std::string warning;  // e.g. the old folder could not be removed after a good write
};

// Writes the ten record files of 13000 records each into a new folder beside `dir`, flushes
// them to disk and only then puts the folder in `dir`'s place, swapping it with an existing
// one in a single step. Whatever fails, `dir` is left as it was and the new folder removed.
// An existing `dir` may hold only register files: import replaces the whole folder.
WriteResult writeRegisterFolder(const EncodedRegister& cells, const std::filesystem::path& dir,
                                const WriteHooks& hooks = {});

}  // namespace vadem::data
