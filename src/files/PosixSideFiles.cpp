// The small files kept beside the register, on Linux (SideFiles.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/Paths.h"
#include "files/SharedHome.h"
#include "files/SideFiles.h"

namespace vadem::files {
namespace fs = std::filesystem;
namespace {

// A descriptor closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes, and says whether the close succeeded (a write may only fail there).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string errnoText() {
    return std::strerror(errno);
}

// In a shared home, `fd` (just made in it) gives its group what it gives its owner.
void shareWithGroup(int home, int fd) {
    struct stat folder {
    }, made{};
    if (::fstat(home, &folder) == 0 && detail::isSharedHome(folder) && ::fstat(fd, &made) == 0)
        (void)::fchmod(fd, detail::groupLikeOwner(made.st_mode & 07777));
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

Result<void> makeFolder(const fs::path& dir) {
    const fs::path parent = dir.parent_path().empty() ? fs::path(".") : dir.parent_path();
    const std::string shown = pathToUtf8(dir);
    Descriptor home(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!home) return fail("cannot open the folder " + pathToUtf8(parent) + ": " + errnoText());
    const std::string name = dir.filename().string();
    if (::mkdirat(home.get(), name.c_str(), 0777) != 0 && errno != EEXIST)
        return fail("cannot make " + shown + ": " + errnoText());
    Descriptor made(
        ::openat(home.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!made) {
        if (errno == ELOOP) return fail(shown + " is a symbolic link, not a folder");
        if (errno == ENOTDIR) return fail(shown + " exists and is not a folder");
        return fail("cannot open " + shown + ": " + errnoText());
    }
    struct stat st {};
    // Made by another user, it is theirs to share; what was made just now is shared here.
    if (::fstat(made.get(), &st) == 0 && st.st_uid == ::geteuid())
        shareWithGroup(home.get(), made.get());
    return {};
}

Result<void> writeWhole(const fs::path& file, std::string_view bytes) {
    const fs::path parent = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    Descriptor folder(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder) return fail("cannot open the folder " + pathToUtf8(parent) + ": " + errnoText());
    const std::string name = file.filename().string();
    // A name of this process's own: no other writer's half-written file is ever renamed in.
    const std::string temporary = name + "." + std::to_string(::getpid()) + ".new";
    const std::string shownTemporary = pathToUtf8(parent / temporary);
    int fd = -1;
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        fd = ::openat(folder.get(), temporary.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Left by a process that died, or put in the way: the name is removed, never what a
        // link there leads to.
        if (fd < 0 && errno == EEXIST)
            (void)::unlinkat(folder.get(), temporary.c_str(), 0);
        else if (fd < 0)
            return fail("cannot create " + shownTemporary + ": " + errnoText());
    }
    if (fd < 0) return fail("cannot create " + shownTemporary + ": " + errnoText());
    Descriptor out(fd);
    shareWithGroup(folder.get(), out.get());
    if (!writeAll(out.get(), bytes) || ::fsync(out.get()) != 0 || !out.close() ||
        ::renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) != 0) {
        const std::string why = errnoText();
        (void)::unlinkat(folder.get(), temporary.c_str(), 0);
        return fail("cannot write " + pathToUtf8(file) + ": " + why);
    }
    (void)::fsync(folder.get());
    return {};
}

}  // namespace vadem::files
