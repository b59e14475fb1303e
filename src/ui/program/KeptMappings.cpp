#include "ui/program/KeptMappings.h"

#include <cstdint>
#include <cstdio>

#include "files/Files.h"
#include "files/SideFiles.h"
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
    // Beside an installed register other users write too: the folder is never followed
    // through a link, the file is written under a name of this process's own and renamed
    // over, so a mapping half written is never proposed and nothing put in the way of either
    // name is written through.
    if (auto made = files::makeFolder(file.parent_path()); !made) return made.error();
    std::string names;
    for (const std::string& name : header)
        names += (names.empty() ? "" : ", ") + trimmed(name);
    const std::string text =
        "# The columns of files whose header is: " + names + "\n" + data::mappingText(mapping);
    if (auto written = files::writeWhole(file, text); !written) return written.error();
    return file;
}

}  // namespace vadem::ui
