#pragma once

// What the replacement's step sequence (Replacement.cpp) names and says on every platform:
// the folders a replacement leaves beside the register, and the sentences that report them.
// Paths arrive here as the text the user reads.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <tuple>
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

// The N of a leftover of `name` (0 when its name has none). Each replacement numbers its
// folders above every leftover it finds, so N orders them by when they were made, whatever
// the file times say (a clock set ahead, a file system that keeps none, a chmod).
inline std::uint64_t leftoverNumber(const std::string& entry, const std::string& name) {
    const std::string prefix = leftoverPrefix(name);
    if (entry.rfind(prefix, 0) != 0) return 0;
    std::string rest = entry.substr(prefix.size());
    if (isMovedAside(rest)) rest.resize(rest.size() - 4);
    const auto dash = rest.find('-');
    if (dash == std::string::npos) return 0;
    const std::string digits = rest.substr(dash + 1);
    if (digits.empty() || digits.size() > 18 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return 0;
    }
    return std::stoull(digits);
}

// The N for a new replacement's folders: above every leftover's.
inline std::uint64_t nextLeftoverNumber(const std::vector<std::string>& leftovers,
                                        const std::string& name) {
    std::uint64_t most = 0;
    for (const auto& entry : leftovers)
        most = std::max(most, leftoverNumber(entry, name));
    return most + 1;
}

// The new folder a moved-aside folder's import was writing: still there when that import
// died between its two renames.
inline std::string newFolderOf(const std::string& aside) {
    return aside.substr(0, aside.size() - 4);
}

// Of the folders moved aside, the one holding the register that was in place last: the one
// whose import died between its two renames (its new folder still lies beside it), else the
// one numbered highest. Never decided by file times.
inline std::optional<std::string> lastMovedAside(const std::vector<std::string>& leftovers,
                                                 const std::string& name) {
    std::optional<std::string> best;
    auto key = [&](const std::string& entry) {
        return std::make_tuple(isOneOf(newFolderOf(entry), leftovers), leftoverNumber(entry, name),
                               entry);
    };
    for (const auto& entry : leftovers) {
        if (isMovedAside(entry) && (!best || key(entry) > key(*best))) best = entry;
    }
    return best;
}

// The free name `name`.set-aside-N for what stood in place of a missing register.
template <typename Exists>
std::string setAsideName(const std::string& name, Exists exists) {
    for (int n = 1;; ++n) {
        std::string candidate = name + ".set-aside-" + std::to_string(n);
        if (!exists(candidate) || n == 1000) return candidate;
    }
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

// DIR stood there again after an interruption (made by a user, a reinstall, a copy) but the
// register in place before was the one moved aside: it goes back, and what stood there is
// kept (or, an empty folder, removed).
inline std::string putBackOverNote(const std::string& dir, const std::string& from,
                                   const std::string& keptAs) {
    return dir + " did not hold the register an interrupted import had moved aside: " +
           (keptAs.empty() ? "removed " + dir + ", an empty folder made since,"
                           : "moved what stood there since to " + keptAs + ", and") +
           " put back the register from " + from + ".";
}

inline std::string notPutBackWarning(const std::string& dir, const std::string& from,
                                     const std::string& why) {
    return dir + " is missing, and the register it held is in " + from +
           ", but it could not be put back (" + why + "); rename that folder to " + dir;
}

// A leftover that holds a whole register is not removed while DIR holds none.
inline std::string onlyRegisterWarning(const std::string& dir) {
    return "it holds a whole register and " + dir + " does not; rename it to " + dir +
           " if it is the register you want, or remove it yourself";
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
