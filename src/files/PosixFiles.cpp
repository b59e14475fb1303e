// The file layer on Linux: every file call of the register's readers, and the calls a
// replacement is made of (its step sequence is in Replacement.cpp).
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
#include "files/SharedHome.h"
#include "files/Site.h"

namespace vadem::files {
namespace fs = std::filesystem;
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

// Whether the folder `name` of `parentFd` has a file system mounted on it.
bool isMountPoint(int parentFd, const std::string& name, const struct stat& st) {
    struct statx sx {};
    if (::statx(parentFd, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &sx) == 0 &&
        (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)) {
        return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    }
    struct stat parent {};
    return ::fstat(parentFd, &parent) == 0 && parent.st_dev != st.st_dev;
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

void readAheadFolder(const fs::path& dir, const std::vector<std::string>& names, std::size_t cap) {
    Fd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
    if (!folder) return;
    for (const auto& name : names) {
        // The read-ahead started goes on after the file is closed.
        if (auto file = openRegular(folder.get(), name.c_str(), false))
            (void)::posix_fadvise(file->get(), 0, static_cast<off_t>(cap), POSIX_FADV_WILLNEED);
    }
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
        // Every file asked of the disk at once: on a cold start their reading then overlaps
        // with taking in the ones already read, and the disk gets one deep queue.
        for (const auto& file : files) {
            if (file)
                (void)::posix_fadvise(file->get(), 0, static_cast<off_t>(cap), POSIX_FADV_WILLNEED);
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
// The calls a replacement is made of (Site.h)

namespace detail {

struct Site::Native {
    Fd parent;
    Fd lock;
    std::string lockName;
    // What the folder being replaced had, for the new one: taken when the new folder is made.
    std::optional<struct stat> old;
    bool ownerKept = true, groupKept = true;
    bool shared = false;  // the parent is a shared home (SharedHome.h)

    ~Native() {
        if (lock) {
            // Removed while still held: whoever opened it meanwhile finds, once it holds the
            // lock, that the name no longer leads to its file, and opens the new one.
            ::unlinkat(parent.get(), lockName.c_str(), 0);
            lock.reset();
        }
    }
    Native() = default;
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    Native(Native&&) = delete;
    Native& operator=(Native&&) = delete;

    // Owner and group where the user may give them (root may; a member of the group may give
    // that group), then the mode, which a change of owner would clear bits of.
    void keepOwner(int fd, const struct stat& was) {
        if (::fchown(fd, was.st_uid, was.st_gid) == 0) return;
        ownerKept = false;
        if (::fchown(fd, static_cast<uid_t>(-1), was.st_gid) != 0) groupKept = false;
    }
};

namespace {

Failure failure(int e) {
    Failure f;
    f.text = errnoText(e);
    if (e == EBUSY) f.why = Failure::Why::MountPoint;
    if (e == EINVAL || e == ENOSYS) f.why = Failure::Why::Unsupported;
    return f;
}

std::string inner(const std::string& entry, const std::string& name) {
    if (entry.empty()) return name;  // an entry of the parent itself
    return name.empty() ? entry : entry + "/" + name;
}

Kind kindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return Kind::File;
    if (S_ISDIR(mode)) return Kind::Folder;
    if (S_ISLNK(mode)) return Kind::Link;
    return Kind::Other;
}

}  // namespace

Site::Site(fs::path parent, std::string name, std::unique_ptr<Native> native)
    : parent_(std::move(parent)), name_(std::move(name)), native_(std::move(native)) {}
Site::Site(Site&&) noexcept = default;
Site& Site::operator=(Site&&) noexcept = default;
Site::~Site() = default;

Result<Site> Site::open(const fs::path& given) {
    auto where = resolve(given);
    if (!where) return where.error();
    auto native = std::make_unique<Native>();
    native->parent = Fd(::open(where->parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!native->parent) {
        return fail("cannot open the folder " + where->parent.string() + ": " + errnoText(errno));
    }
    native->lockName = "." + where->name + ".lock";
    return Site(where->parent, where->name, std::move(native));
}

fs::path Site::path(const std::string& entry) const {
    return parent_ / entry;
}
std::string Site::shown(const std::string& entry, const std::string& in) const {
    return (in.empty() ? path(entry) : path(entry) / in).string();
}
std::string Site::shownParent() const {
    return parent_.string();
}

Result<void> Site::lock() {
    Native& n = *native_;
    const std::string path = shown(n.lockName);
    for (int attempt = 0; attempt < 10; ++attempt) {
        Fd fd(::openat(n.parent.get(), n.lockName.c_str(),
                       O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644));
        if (!fd) return fail("cannot create the lock file " + path + ": " + errnoText(errno));
        struct stat held {};
        if (::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode)) {
            return fail(path + " is not the data tool's lock file; remove it");
        }
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                return fail("another import into " + shown(name_) + " is running (it holds " +
                            path + "); try again when it has finished");
            }
            return fail("cannot lock " + path + ": " + errnoText(errno));
        }
        struct stat named {};
        if (::fstatat(n.parent.get(), n.lockName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(held, named)) {
            n.lock = std::move(fd);
            return {};
        }
    }
    return fail("cannot lock " + path + ": it keeps being replaced");
}

Result<std::optional<Entry>> Site::look(const std::string& entry, const std::string& in) const {
    struct stat st {};
    const std::string rel = inner(entry, in);
    if (::fstatat(native_->parent.get(), rel.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return std::optional<Entry>();
        return fail(errnoText(errno));
    }
    return std::optional<Entry>(Entry{in.empty() ? entry : in, kindOfMode(st.st_mode),
                                      kindOf(st.st_mode), static_cast<std::uint64_t>(st.st_size)});
}

Result<std::vector<Entry>> Site::list(const std::string& entry) const {
    const int p = native_->parent.get();
    Fd folder;
    if (!entry.empty()) {
        folder = Fd(::openat(p, entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder) return fail(errnoText(errno));
    }
    const int d = entry.empty() ? p : folder.get();
    auto names = namesIn(d);
    if (!names) return names.error();
    std::vector<Entry> out;
    for (auto& n : *names) {
        struct stat st {};
        if (::fstatat(d, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            return fail("cannot look at " + shown(entry, n) + ": " + errnoText(errno));
        }
        out.push_back(Entry{std::move(n), kindOfMode(st.st_mode), kindOf(st.st_mode),
                            static_cast<std::uint64_t>(st.st_size)});
    }
    return out;
}

bool Site::isMountPoint(const std::string& entry) const {
    struct stat st {};
    const int p = native_->parent.get();
    return ::fstatat(p, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           files::isMountPoint(p, entry, st);
}

Result<bool> Site::makeFolder(const std::string& entry, bool replacing) {
    Native& n = *native_;
    const int p = n.parent.get();
    // In a shared home what is made here stays the group's to replace, whatever the umask.
    struct stat home {};
    n.shared = ::fstat(p, &home) == 0 && isSharedHome(home);
    // Private until it is whole when it takes another folder's mode at the end.
    if (::mkdirat(p, entry.c_str(), replacing ? 0700 : 0777) != 0) {
        if (errno == EEXIST) return false;
        return fail(errnoText(errno));
    }
    struct stat was {};
    const bool keeps = replacing && ::fstatat(p, name_.c_str(), &was, AT_SYMLINK_NOFOLLOW) == 0;
    if (!keeps && !n.shared) return true;
    Fd folder(::openat(p, entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder) {
        const int e = errno;
        ::unlinkat(p, entry.c_str(), AT_REMOVEDIR);
        return fail("cannot open " + shown(entry) + ": " + errnoText(e));
    }
    if (!keeps) {
        struct stat made {};
        if (::fstat(folder.get(), &made) == 0)
            ::fchmod(folder.get(), groupLikeOwner(made.st_mode & 07777));
        return true;
    }
    if (n.shared) was.st_mode = groupLikeOwner(was.st_mode);
    n.old = was;
    n.keepOwner(folder.get(), was);
    ::fchmod(folder.get(), (was.st_mode & 07777) | S_IRWXU);
    return true;
}

Done Site::writeFile(const std::string& folder, const std::string& name, const std::string& bytes) {
    Native& n = *native_;
    const int p = n.parent.get();
    // The file it replaces, still in place: its mode and owner go over to the new one.
    struct stat was {};
    const std::string old = inner(name_, name);
    const bool replacing =
        n.old && ::fstatat(p, old.c_str(), &was, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(was.st_mode);
    const std::string rel = inner(folder, name);
    Fd file(::openat(p, rel.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     replacing ? 0600 : 0666));
    if (!file) {
        Failure f = failure(errno);
        f.why = Failure::Why::NotCreated;
        return f;
    }
    if (replacing) {
        n.keepOwner(file.get(), was);
        ::fchmod(file.get(), n.shared ? groupLikeOwner(was.st_mode & 07777) : was.st_mode & 07777);
    } else if (struct stat made{}; n.shared && ::fstat(file.get(), &made) == 0) {
        ::fchmod(file.get(), groupLikeOwner(made.st_mode & 07777));
    }
    if (!writeAll(file.get(), bytes) || ::fsync(file.get()) != 0) return failure(errno);
    if (::close(file.release()) != 0) return failure(errno);
    return std::nullopt;
}

Done Site::syncFolder(const std::string& folder) {
    Fd d(::openat(native_->parent.get(), folder.c_str(),
                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!d) return failure(errno);
    if (native_->old) ::fchmod(d.get(), native_->old->st_mode & 07777);
    if (::fsync(d.get()) != 0) return failure(errno);
    return std::nullopt;
}

std::optional<std::string> Site::ownershipWarning() const {
    const Native& n = *native_;
    if (n.ownerKept) return std::nullopt;
    // Members of the group that may write the folder replace each other's registers: the
    // former owner, a member too, keeps every right it had.
    if (n.groupKept && n.old && (n.old->st_mode & S_IWGRP) && isMemberOf(n.old->st_gid)) {
        return std::nullopt;
    }
    return "the new " + shown(name_) + " and its files belong to you, not to their former owner " +
           "(only root may give files away); " +
           (native_->groupKept ? "their group and modes are kept"
                               : "their modes are kept, not their group");
}

bool Site::canExchange() const {
    return true;  // where the file system cannot, exchange() says so and two renames follow
}

Done Site::exchange(const std::string& a, const std::string& b) {
    const int p = native_->parent.get();
    if (::renameat2(p, a.c_str(), p, b.c_str(), RENAME_EXCHANGE) != 0) return failure(errno);
    return std::nullopt;
}

Done Site::rename(const std::string& from, const std::string& to) {
    const int p = native_->parent.get();
    if (::renameat2(p, from.c_str(), p, to.c_str(), RENAME_NOREPLACE) == 0) return std::nullopt;
    // No RENAME_NOREPLACE on this file system: the lock is held, so `to` stays free.
    if ((errno == EINVAL || errno == ENOSYS) && ::renameat(p, from.c_str(), p, to.c_str()) == 0) {
        return std::nullopt;
    }
    return failure(errno);
}

Done Site::syncParent() {
    if (::fsync(native_->parent.get()) != 0) return failure(errno);
    return std::nullopt;
}

void Site::makeRemovable(const std::string& entry, const std::vector<Entry>&) {
    // The folder keeps the mode of the register it held: a read-only one must be made
    // writable, or its files stay for good.
    struct stat self {};
    const std::string rel = entry;
    if (::fstatat(native_->parent.get(), rel.c_str(), &self, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(self.st_mode) && (self.st_mode & S_IRWXU) != S_IRWXU) {
        ::fchmodat(native_->parent.get(), rel.c_str(), (self.st_mode & 07777) | S_IRWXU, 0);
    }
}

Done Site::removeFile(const std::string& folder, const std::string& name) {
    const std::string rel = inner(folder, name);
    if (::unlinkat(native_->parent.get(), rel.c_str(), 0) != 0) return failure(errno);
    return std::nullopt;
}

Done Site::removeFolder(const std::string& entry) {
    if (::unlinkat(native_->parent.get(), entry.c_str(), AT_REMOVEDIR) != 0) {
        return failure(errno);
    }
    return std::nullopt;
}

std::string Site::linkRefusal(const std::string& shownDir) const {
    return shownDir + " is a symbolic link; give the folder it points to instead";
}

std::uint64_t Site::processId() {
    return static_cast<std::uint64_t>(::getpid());
}

}  // namespace detail

}  // namespace vadem::files
