// The file layer on Linux: every file call of the register's readers and of its writer.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "files/Files.h"

#include "base/LargeBlock.h"
#include "files/Shared.h"

namespace vadem::files {
namespace fs = std::filesystem;
using namespace shared;
namespace {

// An open file descriptor, closed with its owner.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }

    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    explicit operator bool() const { return fd_ >= 0; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

std::string errnoText(int e) {
    return std::strerror(e);
}

// What a directory entry is, for a message: "a folder", "a FIFO", ...
std::string kindOf(mode_t mode) {
    if (S_ISREG(mode)) return "a file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "something other than a file";
}

// Why opening for reading failed, in the words of readFile().
Error openError(int e) {
    if (e == ENOENT) return Error{std::string(kMissing)};
    if (e == ELOOP) return Error{"a symbolic link, not a regular file"};
    if (e == ENXIO) return Error{"not a regular file"};  // a socket
    return Error{errnoText(e)};
}

// Opens for reading only what is a regular file, without waiting on a FIFO or a device.
Result<Fd> openRegular(int dirFd, const char* name, bool followLinks) {
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW);
    Fd fd(::openat(dirFd, name, flags));
    if (!fd) return openError(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail(errnoText(errno));
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    return fd;
}

// Reads up to `want` bytes into `to`; how many there were (fewer when the file shrank).
Result<std::size_t> readUpTo(const Fd& fd, char* to, std::size_t want) {
    std::size_t got = 0;
    while (got < want) {
        ssize_t n = ::read(fd.get(), to + got, want - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errnoText(errno));
        }
        if (n == 0) break;  // the file shrank meanwhile
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// The size of an open file.
Result<std::uint64_t> sizeOf(const Fd& fd) {
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail(errnoText(errno));
    return static_cast<std::uint64_t>(st.st_size);
}

// The first `cap` bytes of an open file, and its size.
Result<FileBytes> readPrefix(const Fd& fd, std::size_t cap) {
    Result<std::uint64_t> size = sizeOf(fd);
    if (!size) return size.error();
    FileBytes out;
    out.size = *size;
    out.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(out.size, cap)));
    Result<std::size_t> got = readUpTo(fd, out.bytes.data(), out.bytes.size());
    if (!got) return got.error();
    out.bytes.resize(*got);
    return out;
}

// The same into `buffer`, which grows as needed and is kept for the next file.
Result<FileView> readInto(const Fd& fd, std::size_t cap, LargeBlock& buffer) {
    Result<std::uint64_t> size = sizeOf(fd);
    if (!size) return size.error();
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(*size, cap));
    if (buffer.size() < want) buffer = LargeBlock(want);
    Result<std::size_t> got = readUpTo(fd, buffer.data(), want);
    if (!got) return got.error();
    return FileView{std::string_view(buffer.data(), *got), *size};
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The names in an open folder, "." and ".." left out.
Result<std::vector<std::string>> namesIn(int dirFd) {
    int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fail(errnoText(errno));
    DIR* d = ::fdopendir(fd);
    if (!d) {
        int e = errno;
        ::close(fd);
        return fail(errnoText(e));
    }
    std::vector<std::string> names;
    errno = 0;
    while (struct dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    int e = errno;
    ::closedir(d);
    if (e != 0) return fail(errnoText(e));
    std::sort(names.begin(), names.end());
    return names;
}

bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// `dir` split as the kernel sees it: its parent resolved through every link and "..", and
// its own name, which is not resolved (a link there is the caller's to refuse).
struct Resolved {
    fs::path parent;
    std::string name;
    fs::path dir() const { return parent / name; }
};

Result<Resolved> resolve(const fs::path& given) {
    std::string s = given.string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    if (s.empty()) return fail("no folder given");
    if (s == "/") return fail("/ cannot be replaced; give a folder inside another one");
    const auto slash = s.rfind('/');
    const std::string parentText =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : s.substr(0, slash));
    Resolved r;
    r.name = slash == std::string::npos ? s : s.substr(slash + 1);
    if (r.name == "." || r.name == "..") {
        return fail(given.string() +
                    " names a folder by \".\" or \"..\"; give the folder by its own name "
                    "(for example ../data)");
    }
    char* real = ::realpath(parentText.c_str(), nullptr);
    if (!real) {
        int e = errno;
        if (e == ENOENT)
            return fail("the folder " + parentText + " does not exist; create it first");
        if (e == ENOTDIR) return fail(parentText + " is not a folder");
        return fail("cannot find the folder " + parentText + ": " + errnoText(e));
    }
    r.parent = real;
    std::free(real);
    return r;
}

// The folders interrupted replacements of `name` left in the folder `parentFd`.
std::vector<std::string> leftoversOf(int parentFd, const std::string& name) {
    std::vector<std::string> out;
    auto all = namesIn(parentFd);
    if (!all) return out;
    const std::string prefix = leftoverPrefix(name);
    for (const auto& entry : *all) {
        if (entry.rfind(prefix, 0) != 0) continue;
        struct stat st {};
        if (::fstatat(parentFd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(st.st_mode)) {
            out.push_back(entry);
        }
    }
    return out;
}

// Whether the folder `entry` of `parentFd` (not a link) holds each of `names` as a regular
// file: a whole register, as the tool leaves one.
bool holdsRegister(int parentFd, const std::string& entry, const std::vector<std::string>& names) {
    Fd d(::openat(parentFd, entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!d) return false;
    return std::all_of(names.begin(), names.end(), [&](const std::string& n) {
        struct stat st {};
        return ::fstatat(d.get(), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    });
}

// Removes the folder `entry` of `parentFd` when it holds nothing but regular files named as
// `names` — what the tool writes — and otherwise leaves it whole. Never recursive. Returns
// the bytes freed.
Result<std::uint64_t> removeOwnFolder(int parentFd, const std::string& entry,
                                      const std::vector<std::string>& names) {
    Fd d(::openat(parentFd, entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!d) return fail(errnoText(errno));
    auto inside = namesIn(d.get());
    if (!inside) return fail(inside.error().message);
    std::vector<std::string> foreign;
    std::uint64_t bytes = 0;
    for (const auto& n : *inside) {
        struct stat st {};
        if (::fstatat(d.get(), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            !isOneOf(n, names)) {
            foreign.push_back(n);
        } else {
            bytes += static_cast<std::uint64_t>(st.st_size);
        }
    }
    if (!foreign.empty()) {
        return fail(shared::foreignContent(foreign));
    }
    // The folder keeps the mode of the register it held: a read-only one must be made
    // writable, or its files stay for good.
    struct stat self {};
    if (::fstat(d.get(), &self) == 0 && (self.st_mode & S_IRWXU) != S_IRWXU) {
        ::fchmod(d.get(), (self.st_mode & 07777) | S_IRWXU);
    }
    for (const auto& n : *inside) {
        if (::unlinkat(d.get(), n.c_str(), 0) != 0) return fail(errnoText(errno));
    }
    if (::unlinkat(parentFd, entry.c_str(), AT_REMOVEDIR) != 0) return fail(errnoText(errno));
    return bytes;
}

bool isMountPoint(int parentFd, const std::string& name, const struct stat& st) {
    struct statx sx {};
    if (::statx(parentFd, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &sx) == 0 &&
        (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)) {
        return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    }
    struct stat parent {};
    return ::fstat(parentFd, &parent) == 0 && parent.st_dev != st.st_dev;
}

std::string mountPointMessage(const fs::path& dir) {
    return dir.string() +
           " is a mount point (a file system is mounted on it), and a mount point cannot be "
           "swapped with another folder. Either import into a folder inside it instead (for "
           "example " +
           (dir / "data").string() + ", and start the program in " + dir.string() +
           "), or mount the file system one folder higher and import into the folder below";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Reading

Result<FileBytes> readFile(const fs::path& file, std::size_t cap) {
    auto fd = openRegular(AT_FDCWD, file.c_str(), true);
    if (!fd) return fd.error();
    struct stat st {};
    if (::fstat(fd->get(), &st) != 0) return fail(errnoText(errno));
    if (static_cast<std::uint64_t>(st.st_size) > cap) {
        FileBytes sizeOnly;
        sizeOnly.size = static_cast<std::uint64_t>(st.st_size);
        return sizeOnly;
    }
    return readPrefix(*fd, cap);
}

Result<void> readFolder(const fs::path& dir, const std::vector<std::string>& names, std::size_t cap,
                        const std::function<void(std::size_t, const Result<FileView>&)>& take,
                        const StepHook& hook) {
    // An import removes the files of the folder it replaced. A reader that opened the folder
    // just before the swap may find a file gone before it opened it: the folder it holds is
    // then no longer `dir`, and it starts again on the new one.
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
        Fd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
        if (!folder) {
            int e = errno;
            if (e == ENOENT) return fail(std::string(kMissing));
            if (e == ENOTDIR) return fail("not a folder");
            return fail(errnoText(e));
        }
        std::vector<Result<Fd>> files;
        files.reserve(names.size());
        bool anyFailed = false;
        for (const auto& name : names) {
            if (hook) hook("open " + name);
            files.push_back(openRegular(folder.get(), name.c_str(), false));
            anyFailed = anyFailed || !files.back().ok();
        }
        if (anyFailed && attempt < kAttempts) {
            struct stat held {
            }, now{};
            const bool stillDir = ::fstat(folder.get(), &held) == 0 &&
                                  ::stat(dir.c_str(), &now) == 0 && sameFile(held, now);
            if (!stillDir) continue;
        }
        // One buffer for every file: its pages are touched once, not once per file.
        LargeBlock buffer;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (hook) hook("read " + names[i]);
            if (files[i]) {
                take(i, readInto(*files[i], cap, buffer));
            } else {
                take(i, files[i].error());
            }
            files[i] = Error{};  // closed: one file's bytes in memory at a time is the rule
        }
        return {};
    }
}

// ---------------------------------------------------------------------------------------
// Replacing

struct Replacement::State {
    Resolved where;
    fs::path dir;
    Fd parent;
    Fd lock;
    std::string lockName;
    std::vector<std::string> names;
    ReplaceHooks hooks;
    Report recovery;

    ~State() {
        if (lock) {
            // Removed while still held: whoever opened it meanwhile finds, once it holds the
            // lock, that the name no longer leads to its file, and opens the new one.
            ::unlinkat(parent.get(), lockName.c_str(), 0);
            lock.reset();
        }
    }

    // The errno value a test makes `step` fail with, or 0.
    int injected(std::string_view step) const { return hooks.before ? hooks.before(step) : 0; }

    // Takes the lock on replacing `dir`, without waiting.
    Result<void> takeLock() {
        const fs::path path = where.parent / lockName;
        if (int e = injected("lock")) {
            return fail("cannot create the lock file " + path.string() + ": " + errnoText(e));
        }
        for (int attempt = 0; attempt < 10; ++attempt) {
            Fd fd(::openat(parent.get(), lockName.c_str(),
                           O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644));
            if (!fd) {
                return fail("cannot create the lock file " + path.string() + ": " +
                            errnoText(errno));
            }
            struct stat held {};
            if (::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode)) {
                return fail(path.string() + " is not the data tool's lock file; remove it");
            }
            if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
                if (errno == EWOULDBLOCK) {
                    return fail("another import into " + dir.string() + " is running (it holds " +
                                path.string() + "); try again when it has finished");
                }
                return fail("cannot lock " + path.string() + ": " + errnoText(errno));
            }
            struct stat named {};
            if (::fstatat(parent.get(), lockName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                sameFile(held, named)) {
                lock = std::move(fd);
                return {};
            }
        }
        return fail("cannot lock " + path.string() + ": it keeps being replaced");
    }

    // Under the lock: puts back the register that an interrupted replacement left moved
    // aside when `dir` holds none (or a folder made since stands in its place), and removes
    // the other leftovers, but never one holding a whole register while `dir` holds none.
    Report recover() {
        Report report;
        std::vector<std::string> leftovers = leftoversOf(parent.get(), where.name);
        if (leftovers.empty()) return report;
        const int p = parent.get();
        struct stat st {};
        const bool dirMissing =
            ::fstatat(p, where.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
        bool dirWhole = !dirMissing && holdsRegister(p, where.name, names);
        if (auto aside = lastMovedAside(leftovers, where.name)) {
            // Its new folder beside it: the import died between its renames, so whatever
            // stands at `dir` now was put there afterwards.
            const bool diedBetween = isOneOf(newFolderOf(*aside), leftovers);
            const bool putBack =
                dirMissing || ((!dirWhole || diedBetween) && holdsRegister(p, *aside, names));
            if (putBack) {
                const fs::path from = where.parent / *aside;
                std::string keptAs;
                if (!dirMissing && ::unlinkat(p, where.name.c_str(), AT_REMOVEDIR) != 0) {
                    keptAs = setAsideName(where.name, [&](const std::string& n) {
                        struct stat any {};
                        return ::fstatat(p, n.c_str(), &any, AT_SYMLINK_NOFOLLOW) == 0;
                    });
                    if (::renameat(p, where.name.c_str(), p, keptAs.c_str()) != 0) {
                        report.warnings.push_back(notPutBackWarning(
                            dir.string(), from.string(),
                            "cannot move " + dir.string() + " aside: " + errnoText(errno)));
                        return report;
                    }
                }
                if (::renameat(p, aside->c_str(), p, where.name.c_str()) != 0) {
                    report.warnings.push_back(
                        notPutBackWarning(dir.string(), from.string(), errnoText(errno)));
                    return report;
                }
                ::fsync(p);
                report.notes.push_back(
                    dirMissing
                        ? putBackNote(dir.string(), from.string())
                        : putBackOverNote(
                              dir.string(), from.string(),
                              keptAs.empty() ? std::string() : (where.parent / keptAs).string()));
                leftovers.erase(std::find(leftovers.begin(), leftovers.end(), *aside));
                dirWhole = holdsRegister(p, where.name, names);
            }
        }
        std::vector<std::string> removed;
        std::uint64_t freed = 0;
        for (const auto& entry : leftovers) {
            if (!dirWhole && isMovedAside(entry) && holdsRegister(p, entry, names)) {
                report.warnings.push_back(leftoverLeftWarning((where.parent / entry).string(),
                                                              onlyRegisterWarning(dir.string())));
                continue;
            }
            auto r = removeOwnFolder(p, entry, names);
            if (r) {
                removed.push_back(entry);
                freed += *r;
            } else {
                report.warnings.push_back(
                    leftoverLeftWarning((where.parent / entry).string(), r.error().message));
            }
        }
        if (!removed.empty()) {
            report.notes.push_back(leftoversRemovedNote(removed, dir.string(), freed));
        }
        return report;
    }
};

Replacement::Replacement(std::unique_ptr<State> state) : state_(std::move(state)) {}
Replacement::Replacement(Replacement&&) noexcept = default;
Replacement& Replacement::operator=(Replacement&&) noexcept = default;
Replacement::~Replacement() = default;

const fs::path& Replacement::dir() const {
    return state_->dir;
}
const Report& Replacement::recovery() const {
    return state_->recovery;
}

Result<Replacement> Replacement::begin(const fs::path& dir, std::vector<std::string> names,
                                       ReplaceHooks hooks) {
    auto where = resolve(dir);
    if (!where) return where.error();
    auto state = std::make_unique<State>();
    state->where = *where;
    state->dir = where->dir();
    state->names = std::move(names);
    state->hooks = std::move(hooks);
    state->lockName = "." + where->name + ".lock";
    state->parent = Fd(::open(where->parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!state->parent) {
        return fail("cannot open the folder " + where->parent.string() + ": " + errnoText(errno));
    }
    if (auto locked = state->takeLock(); !locked) return locked.error();
    state->recovery = state->recover();
    return Replacement(std::move(state));
}

Result<Report> Replacement::replace(
    const std::function<std::string(const std::string& name)>& contentOf) {
    State& s = *state_;
    const int parent = s.parent.get();
    const std::string& name = s.where.name;
    const std::string dirText = s.dir.string();
    Report report;

    // The folder as it is: nothing in it may be lost but the register's own files.
    struct stat dirStat {};
    bool exists = true;
    if (::fstatat(parent, name.c_str(), &dirStat, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) return fail("cannot look at " + dirText + ": " + errnoText(errno));
        exists = false;
    } else if (S_ISLNK(dirStat.st_mode)) {
        return fail(dirText + " is a symbolic link; give the folder it points to instead");
    } else if (!S_ISDIR(dirStat.st_mode)) {
        return fail(dirText + " exists and is not a folder");
    }
    std::vector<std::pair<std::string, struct stat>> oldFiles;
    if (exists) {
        if (isMountPoint(parent, name, dirStat)) return fail(mountPointMessage(s.dir));
        Fd old(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!old) return fail("cannot read " + dirText + ": " + errnoText(errno));
        auto entries = namesIn(old.get());
        if (!entries) return fail("cannot read " + dirText + ": " + entries.error().message);
        for (const auto& n : *entries) {
            struct stat st {};
            if (::fstatat(old.get(), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                return fail("cannot look at " + (s.dir / n).string() + ": " + errnoText(errno));
            }
            if (!S_ISREG(st.st_mode) || !isOneOf(n, s.names)) {
                return fail(notARegisterFile(dirText, n, kindOf(st.st_mode)));
            }
            oldFiles.emplace_back(n, st);
        }
    }
    auto oldFile = [&](const std::string& n) -> const struct stat* {
        for (const auto& [fileName, st] : oldFiles) {
            if (fileName == n) return &st;
        }
        return nullptr;
    };

    // The new folder, beside the old one so that the swap stays on one file system.
    // Numbered above every leftover: should this one be interrupted too, its number tells
    // that it came last.
    std::string fresh;
    {
        const std::uint64_t first = nextLeftoverNumber(leftoversOf(parent, name), name);
        for (std::uint64_t n = first; n < first + 100 && fresh.empty(); ++n) {
            const std::string candidate =
                leftoverPrefix(name) + std::to_string(::getpid()) + "-" + std::to_string(n);
            if (int e = s.injected("create folder")) {
                return fail("cannot create a folder in " + s.where.parent.string() + ": " +
                            errnoText(e));
            }
            if (::mkdirat(parent, candidate.c_str(), exists ? 0700 : 0777) == 0) {
                fresh = candidate;
            } else if (errno != EEXIST) {
                return fail("cannot create a folder in " + s.where.parent.string() + ": " +
                            errnoText(errno));
            }
        }
        if (fresh.empty()) {
            return fail("cannot find a free name for a new folder in " + s.where.parent.string());
        }
    }
    const fs::path freshPath = s.where.parent / fresh;
    auto abandon = [&](std::string message) -> Result<Report> {
        (void)removeOwnFolder(parent, fresh, s.names);
        return fail(std::move(message));
    };
    auto stepFails = [&](std::string_view step) {
        if (int e = s.injected(step)) {
            errno = e;
            return true;
        }
        return false;
    };

    Fd folder(::openat(parent, fresh.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder) return abandon("cannot open " + freshPath.string() + ": " + errnoText(errno));
    // Owner and group where the user may give them (root may; a member of the group may give
    // that group), then the mode, which a change of owner would clear bits of.
    bool ownerKept = true, groupKept = true;
    auto keepOwner = [&](int fd, const struct stat& was) {
        if (::fchown(fd, was.st_uid, was.st_gid) == 0) return;
        ownerKept = false;
        if (::fchown(fd, static_cast<uid_t>(-1), was.st_gid) != 0) groupKept = false;
    };
    if (exists) {
        keepOwner(folder.get(), dirStat);
        ::fchmod(folder.get(), (dirStat.st_mode & 07777) | S_IRWXU);
    }
    for (const auto& n : s.names) {
        if (stepFails("write " + n)) return abandon("cannot write " + n + ": " + errnoText(errno));
        const struct stat* was = oldFile(n);
        Fd file(::openat(folder.get(), n.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, was ? 0600 : 0666));
        if (!file) {
            return abandon("cannot create " + (freshPath / n).string() + ": " + errnoText(errno));
        }
        if (was) {
            keepOwner(file.get(), *was);
            ::fchmod(file.get(), was->st_mode & 07777);
        }
        const std::string bytes = contentOf(n);
        if (!writeAll(file.get(), bytes) || ::fsync(file.get()) != 0) {
            return abandon("cannot write " + (freshPath / n).string() + ": " + errnoText(errno));
        }
        if (::close(file.release()) != 0) {
            return abandon("cannot write " + (freshPath / n).string() + ": " + errnoText(errno));
        }
    }
    if (exists) ::fchmod(folder.get(), dirStat.st_mode & 07777);
    if (stepFails("sync folder") || ::fsync(folder.get()) != 0) {
        return abandon("cannot flush " + freshPath.string() + ": " + errnoText(errno));
    }
    folder.reset();

    // In place, in one step where the file system can.
    std::string old = fresh;  // after the swap, the name of the old folder
    if (!exists) {
        int e = s.injected("put in place");
        if (e == 0 &&
            ::renameat2(parent, fresh.c_str(), parent, name.c_str(), RENAME_NOREPLACE) != 0) {
            e = errno;
            if (e == EINVAL || e == ENOSYS) {  // no RENAME_NOREPLACE here; the lock is held
                e = ::renameat(parent, fresh.c_str(), parent, name.c_str()) == 0 ? 0 : errno;
            }
        }
        if (e != 0) {
            return abandon("cannot rename the new folder to " + dirText + ": " + errnoText(e));
        }
    } else {
        int e = s.injected("put in place");
        if (e == 0 &&
            ::renameat2(parent, fresh.c_str(), parent, name.c_str(), RENAME_EXCHANGE) != 0) {
            e = errno;
        }
        if (e == EBUSY) return abandon(mountPointMessage(s.dir));
        if (e != 0 && e != EINVAL && e != ENOSYS) {
            return abandon("cannot swap the new folder with " + dirText + ": " + errnoText(e));
        }
        if (e != 0) {
            // No exchange on this file system: the old folder aside, then the new one in. A
            // kill between the two leaves `dir` missing and the old register in `aside`,
            // which the next begin() puts back.
            const std::string aside = fresh + ".old";
            if (stepFails("move old aside") ||
                ::renameat(parent, name.c_str(), parent, aside.c_str()) != 0) {
                int err = errno;
                if (err == EBUSY) return abandon(mountPointMessage(s.dir));
                return abandon("cannot move " + dirText + " aside: " + errnoText(err));
            }
            if (stepFails("move new in") ||
                ::renameat(parent, fresh.c_str(), parent, name.c_str()) != 0) {
                int err = errno;
                if (::renameat(parent, aside.c_str(), parent, name.c_str()) != 0) {
                    return fail("cannot rename the new folder to " + dirText + " (" +
                                errnoText(err) + "), nor put the old one back (" +
                                errnoText(errno) + "); the register is in " +
                                (s.where.parent / aside).string() +
                                ", and the next run of the data tool puts it back");
                }
                return abandon("cannot rename the new folder to " + dirText + ": " +
                               errnoText(err));
            }
            old = aside;
        }
    }
    if (::fsync(parent) != 0) {
        report.warnings.push_back("cannot flush " + s.where.parent.string() + " (" +
                                  errnoText(errno) +
                                  "); after a power cut the old register may be back");
    }
    if (exists) {
        auto removed = stepFails("remove old") ? Result<std::uint64_t>(fail(errnoText(errno)))
                                               : removeOwnFolder(parent, old, s.names);
        if (!removed) {
            report.warnings.push_back("the old register was left in " +
                                      (s.where.parent / old).string() + ": " +
                                      removed.error().message);
        }
    }
    if (!ownerKept) {
        report.warnings.push_back("the new " + dirText +
                                  " and its files belong to you, not to their former owner " +
                                  "(only root may give files away); " +
                                  (groupKept ? "their group and modes are kept"
                                             : "their modes are kept, not their group"));
    }
    return report;
}

Report recoverInterrupted(const fs::path& dir, const std::vector<std::string>& names) {
    auto where = resolve(dir);
    if (!where) return {};
    Fd parent(::open(where->parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent || leftoversOf(parent.get(), where->name).empty()) return {};
    auto replacement = Replacement::begin(dir, names);
    if (!replacement) return {};
    return replacement->recovery();
}

std::optional<fs::path> survivingFolder(const fs::path& dir) {
    auto where = resolve(dir);
    if (!where) return std::nullopt;
    Fd parent(::open(where->parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent) return std::nullopt;
    struct stat st {};
    if (::fstatat(parent.get(), where->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        return std::nullopt;
    }
    auto aside = lastMovedAside(leftoversOf(parent.get(), where->name), where->name);
    if (!aside) return std::nullopt;
    return where->parent / *aside;
}

}  // namespace vadem::files
