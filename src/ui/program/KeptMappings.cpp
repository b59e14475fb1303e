#include "ui/program/KeptMappings.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "base/Paths.h"
#include "files/Files.h"
#include "search/TextRules.h"

namespace vadem::ui {
namespace fs = std::filesystem;

namespace {

std::string trimmed(const std::string& s) {
    const std::size_t start = s.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return {};
    return s.substr(start, s.find_last_not_of(" \t\r\n") - start + 1);
}

}  // namespace

fs::path mappingsOf(const fs::path& dir) {
    fs::path d = dir;
    if (d.filename().empty()) d = d.parent_path();  // "data/"
    return d.parent_path() / (d.filename().string() + ".mappings");
}

fs::path keptMappingFile(const fs::path& dir, const std::vector<std::string>& header) {
    // FNV-1a over the names as resolveMapping matches them; a line feed between names keeps
    // "A,BC" apart from "AB,C".
    std::uint64_t hash = 14695981039346656037ULL;
    for (const std::string& name : header) {
        for (char c : search::foldAscii(trimmed(name)) + "\n") {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ULL;
        }
    }
    char file[32];
    std::snprintf(file, sizeof file, "%016llx.txt", static_cast<unsigned long long>(hash));
    return mappingsOf(dir) / file;
}

std::optional<data::ColumnMapping> keptMapping(const fs::path& dir,
                                               const std::vector<std::string>& header) {
    auto text = files::readFile(keptMappingFile(dir, header), std::size_t{1} << 20);
    if (!text) return std::nullopt;
    Result<data::ColumnMapping> mapping = data::mappingFromText(text->bytes);
    // Edited by hand into something else, or another header with the same hash: not proposed.
    if (!mapping || !data::resolveMapping(*mapping, header)) return std::nullopt;
    return std::move(*mapping);
}

Result<fs::path> keepMapping(const fs::path& dir, const std::vector<std::string>& header,
                             const data::ColumnMapping& mapping) {
    const fs::path file = keptMappingFile(dir, header);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) return fail("cannot make " + pathToUtf8(file.parent_path()) + ": " + ec.message());
    std::string names;
    for (const std::string& name : header)
        names += (names.empty() ? "" : ", ") + trimmed(name);
    const std::string text =
        "# The columns of files whose header is: " + names + "\n" + data::mappingText(mapping);
    // Written aside and renamed over: a mapping half written is never proposed.
    fs::path temporary = file;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            fs::remove(temporary, ec);
            return fail("cannot write " + pathToUtf8(temporary));
        }
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        fs::remove(file, ec);
        fs::rename(temporary, file, ec);
    }
    if (ec) {
        fs::remove(temporary, ec);
        return fail("cannot write " + pathToUtf8(file) + ": " + ec.message());
    }
    return file;
}

}  // namespace vadem::ui
