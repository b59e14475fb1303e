#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/Result.h"

// Where a register came from: the file it was read from, that file's date, when it came in
// and how many products it holds. Kept beside the register's folder in ".DIR.origins", a
// line for the register in DIR and one for the generation kept in DIR.previous, rewritten by
// every update, undo and import, each with the stamp (files::registerStamp) of the folder it
// describes: a register put there by other means (a copy by hand) has none rather than
// another's.
namespace vadem::data {

struct RegisterOrigin {
    std::string stamp;     // the register's files as registerStamp tells them
    std::string how;       // "update" (the program), "import" (the data tool), "undo", "redo"
    std::string file;      // the file's own name, without its folder
    std::string fileDate;  // YYYY-MM-DD: the date in its name (an edition's), else its last change
    std::string when;      // YYYY-MM-DD HH:MM, local time, when it came in
    std::size_t rows = 0;
};

// The file that keeps the origins of `dir`'s registers: ".DIR.origins" beside it.
std::filesystem::path originsFileOf(const std::filesystem::path& dir);

// The origin recorded for the register now in `dir` (read from the folder's stamp), if any.
std::optional<RegisterOrigin> originOf(const std::filesystem::path& dir);
// The same for the generation kept beside `dir` (DIR.previous).
std::optional<RegisterOrigin> keptOriginOf(const std::filesystem::path& dir);

// Records the origins of the registers now in `dir` and in its kept generation (either may
// be absent, and is then recorded as unknown). The stamps are taken from the folders as they
// are now.
Result<void> recordOrigins(const std::filesystem::path& dir,
                           const std::optional<RegisterOrigin>& live,
                           const std::optional<RegisterOrigin>& kept);

// The date of a received file: a date written in its name ("07Dec2025", "2026-03-02",
// "20260302"), else the day of its last change; empty when neither is known.
std::string fileDateOf(const std::filesystem::path& file);

// Now, as RegisterOrigin::when writes it.
std::string nowText();

// "SFDAMapping-ed57_02Mar2026.csv (2026-03-02), 7,359 products, brought in 2026-12-14 17:40"
std::string describeOrigin(const RegisterOrigin& origin);

}  // namespace vadem::data
