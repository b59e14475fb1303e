#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

// The file calls of the register's readers (the program's loader, `vadem-data export` and
// `check`) and of its one writer (`vadem-data import`), and nothing else: reading files
// with a size cap, reading the ten files of a folder as one whole, and replacing a folder by
// a new one without a moment in which it is half-written. Everything above this layer
// names files by path and gets back words a user can read. PosixFiles.cpp and
// WindowsFiles.cpp implement it with the same guarantees; the replacement's step sequence is
// written once (Replacement.cpp) over the calls each of them gives (Site.h). Where the
// platforms differ, the comments below say so.
namespace vadem::files {

// What was read of one file: its first bytes, at most the cap the caller gave, and the
// size of the whole file (which may be larger; the rest is never read).
struct FileBytes {
    std::string bytes;
    std::uint64_t size = 0;
};

// The same as readFolder hands it over: the bytes lie in the reader's buffer.
struct FileView {
    std::string_view bytes;
    std::uint64_t size = 0;
};

// The error message of a read is "missing" when nothing is there, and otherwise the reason
// ("not a regular file", "a symbolic link, not a regular file", "Permission denied", ...).
inline constexpr std::string_view kMissing = "missing";

// Reads a whole regular file of at most `cap` bytes; of a larger one only its size is
// returned (and `bytes` left empty), so that the caller can refuse it without having read
// it. Anything but a regular file (a folder, a FIFO, a device, a socket) is refused without
// blocking. Symbolic links are followed.
Result<FileBytes> readFile(const std::filesystem::path& file, std::size_t cap);

// A test seam: called with "open NAME" before a file of a folder is opened and with
// "read NAME" before it is read.
using StepHook = std::function<void(std::string_view step)>;

// Reads the files `names` of the folder `dir` as one whole: the folder is opened once, every
// file is opened relative to that handle before any is read, and symbolic links are not
// followed. So when the folder is replaced meanwhile (see Replacement), the reader gets
// all the files of the old folder or all those of the new one, never some of each. (On
// Windows the held folder cannot be renamed at all: a replacement waits for the reader.) Each
// file is handed to `take` in the order of `names`, one at a time: its first `cap` bytes
// (never more, however large the file), or why it could not be read; the bytes are valid
// during the call only (the next file is read into the same buffer). Anything but a regular
// file is refused without blocking. Fails without calling `take` only when the folder
// cannot be opened (the message is then "missing" when there is no such folder).
Result<void> readFolder(
    const std::filesystem::path& dir, const std::vector<std::string>& names, std::size_t cap,
    const std::function<void(std::size_t index, const Result<FileView>& file)>& take,
    const StepHook& hook = {});

// Asks the system to bring the first `cap` bytes of the files `names` of `dir` into memory
// ahead of a readFolder of them, and returns at once: the disk works meanwhile. A file that
// cannot be opened is left for readFolder to report. (Nothing on Windows, whose cache reads
// ahead on its own.)
void readAheadFolder(const std::filesystem::path& dir, const std::vector<std::string>& names,
                     std::size_t cap);

// A test seam for Replacement: called before each step with its name; a nonzero return is
// taken as the errno value the step failed with. The steps: "lock", "create folder",
// "write NAME" for each file, "sync folder", "put in place" (the exchange of the two folders
// in one step; EINVAL or ENOSYS there makes it fall back to two renames, as on a file
// system without the exchange), "move old aside" and "move new in" (the two renames),
// "remove old". Windows has no exchange: over an existing folder it always takes the two
// renames, and "put in place" is the one rename into a free name.
struct ReplaceHooks {
    std::function<int(std::string_view step)> before;
};

// What happened besides the main work, in sentences for the user.
struct Report {
    std::vector<std::string> notes;     // what was done: a folder put back, leftovers removed
    std::vector<std::string> warnings;  // what could not be done and is left to the user
};

// Replacing the folder `dir`, which holds the regular files `names` and nothing else, by a
// new folder. Made with begin(), it holds a lock on replacing `dir` for its lifetime.
class Replacement {
public:
    // Resolves `dir` as the kernel does (its parent through every symbolic link and "..";
    // `dir` itself must not be a link), takes the lock — refusing when another
    // replacement of `dir` holds it — and then recovers from replacements that were
    // interrupted: the folder an interrupted replacement had moved aside is put back when
    // `dir` is missing, holds no whole register, or stands there since that replacement died
    // between its renames (what stood there is kept as "NAME.set-aside-N" beside it, or
    // removed when an empty folder). Which folder moved aside was in place last is told by
    // the numbers in their names, never by file times. Other folders left beside `dir` are
    // removed, never recursively, and never one holding a whole register while `dir` holds
    // none. recovery() says what was done.
    static Result<Replacement> begin(const std::filesystem::path& dir,
                                     std::vector<std::string> names, ReplaceHooks hooks = {});

    Replacement(Replacement&&) noexcept;
    Replacement& operator=(Replacement&&) noexcept;
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement();  // releases the lock

    // The folder as the kernel resolved it: an absolute path without links or "..".
    const std::filesystem::path& dir() const;
    const Report& recovery() const;

    // Writes the files `names`, each with the bytes `contentOf` gives for it (asked one at a
    // time), into a new folder beside `dir` and flushes them to disk; then puts the
    // new folder in place of `dir` in one step (or, where the file system cannot exchange
    // two folders, in two renames that a later begin() completes or undoes) and removes the
    // old folder's files. An existing `dir` keeps its owner, group and mode, and each file
    // the mode (and owner) of the file it replaces, where the user may set them (on Linux;
    // on Windows the new folder takes the permissions its parent passes on). Refuses,
    // and changes nothing, when `dir` is a symbolic link, not a folder, a mount point, or
    // holds anything but regular files named as `names`. On failure `dir` is as it was.
    Result<Report> replace(const std::function<std::string(const std::string& name)>& contentOf);

private:
    friend class Generations;
    struct State;
    explicit Replacement(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// For readers of `dir`: when replacements of `dir` were interrupted and none is running,
// does what Replacement::begin() recovers and says so; otherwise does nothing (a folder
// the user may not write, an import that is running). Never fails.
Report recoverInterrupted(const std::filesystem::path& dir, const std::vector<std::string>& names);

// When `dir` is missing: the folder beside it that holds the register an interrupted
// replacement moved aside, which the next recovery will put back. Looks only; changes
// nothing.
std::optional<std::filesystem::path> survivingFolder(const std::filesystem::path& dir);

}  // namespace vadem::files
