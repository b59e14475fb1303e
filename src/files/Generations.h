#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Result.h"
#include "files/Files.h"

// The register in use and the one the last update replaced, kept beside it so that the
// update can be undone and the prices that moved shown: two folders, DIR and DIR.previous,
// that move together. Both new folders are written and flushed beside them first; then a
// small journal (".DIR.generations", written whole and renamed into place) records the
// step, and the folders are renamed into place. A kill before the journal is in place
// leaves both folders as they were (the new ones are leftovers the next begin removes); a
// kill after it, at any moment, is finished by the next begin of either folder. So the two
// are always both before the step or both after it.
namespace vadem::files {

// The folder that keeps the register an update replaced: "DIR.previous" beside DIR.
std::filesystem::path previousOf(const std::filesystem::path& dir);

// The journal of a step over `dir` and previousOf(dir), while one is unfinished.
std::filesystem::path journalOf(const std::filesystem::path& dir);

class Generations final {
public:
    // Takes the lock on DIR, then on DIR.previous (refused, as Replacement::begin is, while
    // another update or import holds either), and finishes or recovers what an interrupted
    // step or replacement left.
    static Result<Generations> begin(const std::filesystem::path& dir,
                                     std::vector<std::string> names, ReplaceHooks hooks = {});

    // Both as the kernel resolved them.
    const std::filesystem::path& dir() const;
    std::filesystem::path keptDir() const;
    // What the recoveries of both folders did.
    Report recovery() const;

    using Content = std::function<std::string(const std::string& name)>;
    // DIR gets the files `next` gives, and DIR.previous those `keep` gives (when there is
    // one; without, DIR.previous is left as it is), as one step. `beforeCommit` runs once
    // both new folders are written and flushed, before anything is put in place: its error
    // abandons the step. Refuses, changing nothing, whatever either folder's replacement
    // would refuse (a link, a mount point, a file that is not the register's). On failure
    // both folders are as they were (or, when even putting them back failed, the journal
    // stays and the next begin finishes the step, which the error says).
    Result<Report> replace(const Content& next, const std::optional<Content>& keep,
                           const std::function<Result<void>()>& beforeCommit = {});

private:
    Generations(Replacement live, Replacement kept);
    Replacement live_;
    Replacement kept_;
};

}  // namespace vadem::files
