#pragma once

// The calls of one platform that a replacement's step sequence is written over. The
// sequence itself (what is checked, in which order, what is kept and recovered, and every
// sentence it says) is written once, in Replacement.cpp; PosixFiles.cpp and WindowsFiles.cpp
// each define these calls and nothing of the sequence.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Result.h"

namespace vadem::files::detail {

enum class Kind { File, Folder, Link, Other };

// A folder entry as the sequence needs it. A link is a Link, never what it leads to.
struct Entry {
    std::string name;  // UTF-8
    Kind kind = Kind::Other;
    std::string what;  // for a message: "a file", "a FIFO", ...
    std::uint64_t size = 0;
};

// Why a call failed: its words, and the few reasons the sequence decides by.
struct Failure {
    enum class Why {
        Other,
        Unsupported,  // the file system cannot (no exchange of two folders)
        MountPoint,   // a file system is mounted on the folder
        InUse,        // another program has the folder or a file in it open
        NotCreated,   // a file could not be created (rather than written)
    };
    Why why = Why::Other;
    std::string text;
};
using Done = std::optional<Failure>;  // nothing when the call succeeded

// The folder that holds the register's folder (its parent, resolved as the system resolves
// it), and the calls made in it. Entries are named by their UTF-8 names, relative to it.
class Site {
public:
    // Resolves `given` and opens its parent; the register's folder itself need not exist.
    static Result<Site> open(const std::filesystem::path& given);

    Site(Site&&) noexcept;
    Site& operator=(Site&&) noexcept;
    Site(const Site&) = delete;
    Site& operator=(const Site&) = delete;
    ~Site();  // releases the lock, when taken

    const std::string& name() const { return name_; }  // the register folder's own name
    std::filesystem::path path(const std::string& entry) const;
    // An entry (or `inner` inside it) as the user reads it.
    std::string shown(const std::string& entry, const std::string& inner = {}) const;
    std::string shownParent() const;

    // The lock on replacing name(), taken without waiting: refused, with a sentence saying
    // so, while another replacement holds it. Released with the Site, also when the
    // process dies.
    Result<void> lock();

    // What `entry` (or the entry `inner` inside that folder) is; nothing when missing.
    Result<std::optional<Entry>> look(const std::string& entry,
                                      const std::string& inner = {}) const;
    // The entries of the folder `entry` (of the parent itself when empty), sorted by name.
    Result<std::vector<Entry>> list(const std::string& entry) const;
    // Whether the folder `entry` has a file system mounted on it.
    bool isMountPoint(const std::string& entry) const;

    // Makes the folder `entry`; false when something of that name is there already. When
    // `replacing`, the folder (and then each file written into it) takes what the platform
    // keeps of the folder name() and its files: on Linux owner, group and mode.
    Result<bool> makeFolder(const std::string& entry, bool replacing);
    // Writes a new file `name` into `folder` and flushes it to disk.
    Done writeFile(const std::string& folder, const std::string& name, const std::string& bytes);
    // Flushes the folder's own entries to disk (where the file system can flush a folder).
    Done syncFolder(const std::string& folder);
    // After a replacement, what could not be kept of the old folder's owner, in a sentence.
    std::optional<std::string> ownershipWarning() const;

    // Whether two folders can be exchanged in one step here.
    bool canExchange() const;
    Done exchange(const std::string& a, const std::string& b);
    // Renames `from` to the free name `to`, written through to disk where the platform can.
    Done rename(const std::string& from, const std::string& to);
    // The renames above to disk, where the platform does not write them through.
    Done syncParent();

    // Makes the folder `entry` and its files removable (a read-only folder or file the tool
    // wrote), then removes a file of it, or the folder when empty.
    void makeRemovable(const std::string& entry, const std::vector<Entry>& inside);
    Done removeFile(const std::string& folder, const std::string& name);
    Done removeFolder(const std::string& entry);

    // The sentence refusing a register folder that is a link.
    std::string linkRefusal(const std::string& shownDir) const;
    static std::uint64_t processId();

private:
    struct Native;
    Site(std::filesystem::path parent, std::string name, std::unique_ptr<Native> native);

    std::filesystem::path parent_;
    std::string name_;
    std::unique_ptr<Native> native_;
};

}  // namespace vadem::files::detail
