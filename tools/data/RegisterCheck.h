#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/Files.h"

namespace vadem::data {

struct CheckFinding {
    enum class Kind {
        Missing,          // the file is not there
        Unreadable,       // it is there but cannot be read (a folder, no permission, ...)
        RecordCount,      // fewer or more than 13000 records
        OverLong,         // length fields above 126
        PartialRecord,    // the file ends inside a record
        ControlBytes,     // bytes that stand for no character of a text
        SharedTradeName,  // a note, not a fault: each row is listed and shows itself
        UnknownCompany,   // a CX that the program's company list does not hold (the sample's)
    };
    Kind kind;
    std::string file;  // "GX", ...; empty for the checks across files
    std::string text;  // what a user reads
};

struct CheckReport {
    std::vector<std::string> summary;    // one line per file: its record count or state
    std::vector<CheckFinding> findings;  // faults and notes, per file first, then across files
    // True when nothing but notes was found.
    bool clean() const;
    // Everything, as printed by `vadem-data check`.
    std::string describe() const;
};

// Reads the ten files in `dir` as one whole (files::readFolder, at most 13000 records of
// each) and reports what would make the program read them other than intended. Texts are
// quoted with control bytes escaped. The companies are checked against `companies`, by
// default the list the program offers for the register read (registerCompanies: only the
// sample's designed list can lack one); `hook` is a test seam.
CheckReport checkRegisterFolder(
    const std::filesystem::path& dir,
    const std::optional<std::vector<std::string>>& companies = std::nullopt,
    const files::StepHook& hook = {});

}  // namespace vadem::data
