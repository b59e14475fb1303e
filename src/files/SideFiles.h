#pragma once

#include <filesystem>
#include <string_view>

#include "base/Result.h"

// The small files the program keeps beside the register (the columns of published lists):
// a folder made and a file written whole. Beside an installed register other users may write
// too, so nothing here writes through a link put in its way; and in a shared home (on Linux a
// folder its group may write that passes its group on, as the package makes /var/lib/vadem)
// what is made gives the group what it gives its owner, whatever the user's umask, so that
// the other members may replace it.
namespace vadem::files {

// Makes the folder `dir` when it is not there (its parent must be). Something else of that
// name, a link too, is refused, never followed.
Result<void> makeFolder(const std::filesystem::path& dir);

// Writes `bytes` as the file `file`, whole or not at all: into a file of this process's own
// beside it, created new (whatever stood at that name, a link too, is removed first, never
// written through), flushed, then renamed over `file`. The folder holding `file` may not be a
// link.
Result<void> writeWhole(const std::filesystem::path& file, std::string_view bytes);

}  // namespace vadem::files
