#pragma once

// What both implementations of the file layer say and name alike: the folders a replacement
// leaves beside the register, and the sentences that report them. Paths arrive here as the
// text the user reads.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vadem::files::shared {

inline std::string joinFirst(const std::vector<std::string>& items, std::size_t limit = 3) {
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < limit; ++i)
        out += (i ? ", " : "") + items[i];
    if (items.size() > limit) out += " and " + std::to_string(items.size() - limit) + " more";
    return out;
}

inline std::string megabytes(std::uint64_t bytes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return buf;
}

// Names of folders that replacements of `name` leave when interrupted: the new folder being
// written, ".NAME.import-PID-N", and the old folder moved aside, ".NAME.import-PID-N.old".
inline std::string leftoverPrefix(const std::string& name) {
    return "." + name + ".import-";
}
inline bool isMovedAside(const std::string& entry) {
    return entry.size() > 4 && entry.compare(entry.size() - 4, 4, ".old") == 0;
}

inline bool isOneOf(const std::string& name, const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Why a leftover folder is not removed: it holds what the tool did not write.
inline std::string foreignContent(const std::vector<std::string>& foreign) {
    return "it holds " + joinFirst(foreign) +
           ", which the data tool did not write; look inside and remove it yourself";
}

// Why a folder is not replaced: it holds `entry` (`kind`: "a folder", "a file", ...).
inline std::string notARegisterFile(const std::string& dir, const std::string& entry,
                                    const std::string& kind) {
    return dir + " holds " + entry + " (" + kind +
           "), which is not a register file; import replaces the whole folder, so move it "
           "elsewhere or import into a new folder";
}

inline std::string putBackNote(const std::string& dir, const std::string& from) {
    return dir +
           " was missing: an import had been interrupted between its two renames; put back the "
           "register it was replacing, from " +
           from + ".";
}

inline std::string notPutBackWarning(const std::string& dir, const std::string& from,
                                     const std::string& why) {
    return dir + " is missing, and the register it held is in " + from +
           ", but it could not be put back (" + why + "); rename that folder to " + dir;
}

inline std::string leftoverLeftWarning(const std::string& leftover, const std::string& why) {
    return "left " + leftover + ", which an interrupted import left: " + why;
}

inline std::string leftoversRemovedNote(const std::vector<std::string>& removed,
                                        const std::string& dir, std::uint64_t freed) {
    const bool one = removed.size() == 1;
    return "removed " + std::to_string(removed.size()) +
           (one ? " folder left by an interrupted import"
                : " folders left by interrupted imports") +
           " beside " + dir + " (" + joinFirst(removed) + "; " + megabytes(freed) + ").";
}

}  // namespace vadem::files::shared
