#include "data/RegisterFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "catalogue/RecordFile.h"

namespace vadem::data {
namespace fs = std::filesystem;
namespace {

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Removes a folder we created, whatever it holds; errors are ignored because the caller is
// already reporting the failure that brought it here.
void removeQuietly(const fs::path& p) {
    std::error_code ec;
    fs::remove_all(p, ec);
}

bool writeAll(int fd, const std::string& bytes) {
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

bool syncPath(const fs::path& p) {
    int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool isRegisterFile(const fs::path& name) {
    for (Column c : kAllColumns) {
        if (name == columnName(c)) return true;
    }
    return false;
}

}  // namespace

WriteResult writeRegisterFolder(const EncodedRegister& cells, const fs::path& dirIn,
                                const WriteHooks& hooks) {
    WriteResult result;
    auto failing = [&](std::string_view step) {
        if (hooks.failBefore && hooks.failBefore(step)) {
            errno = ENOSPC;
            return true;
        }
        return false;
    };

    std::error_code ec;
    fs::path dir = fs::absolute(dirIn, ec).lexically_normal();
    if (ec) {
        result.error = "cannot resolve " + dirIn.string() + ": " + ec.message();
        return result;
    }
    if (!dir.has_filename()) dir = dir.parent_path();  // "data/" names the folder "data"
    const fs::path parent = dir.parent_path();
    if (dir.filename().empty() || dir == parent) {
        result.error = dirIn.string() + " cannot be replaced; give a folder inside another one";
        return result;
    }
    if (!fs::is_directory(parent, ec)) {
        result.error = "the folder " + parent.string() + " does not exist; create it first";
        return result;
    }

    const fs::file_status st = fs::symlink_status(dir, ec);
    const bool exists = fs::exists(st);
    if (exists) {
        if (fs::is_symlink(st)) {
            result.error =
                dir.string() + " is a symbolic link; give the folder it points to instead";
            return result;
        }
        if (!fs::is_directory(st)) {
            result.error = dir.string() + " exists and is not a folder";
            return result;
        }
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            if (!isRegisterFile(entry.path().filename())) {
                result.error = dir.string() + " holds " + entry.path().filename().string() +
                               ", which is not a register file; import replaces the whole "
                               "folder, so move it elsewhere or import into a new folder";
                return result;
            }
        }
        if (ec) {
            result.error = "cannot read " + dir.string() + ": " + ec.message();
            return result;
        }
    }

    // The new folder, beside the old one so that the final rename stays on one file system.
    fs::path fresh;
    {
        std::random_device rd;
        const std::string stem = "." + dir.filename().string() + ".import-";
        for (int attempt = 0; attempt < 100 && fresh.empty(); ++attempt) {
            fs::path candidate =
                parent / (stem + std::to_string(::getpid()) + "-" + std::to_string(rd() % 1000000));
            if (failing("create folder")) {
                result.error = systemError("cannot create a folder in " + parent.string());
                return result;
            }
            if (::mkdir(candidate.c_str(), 0777) == 0) {
                fresh = candidate;
            } else if (errno != EEXIST) {
                result.error = systemError("cannot create a folder in " + parent.string());
                return result;
            }
        }
        if (fresh.empty()) {
            result.error = "cannot find a free name for a new folder in " + parent.string();
            return result;
        }
    }

    auto abandon = [&](std::string message) {
        removeQuietly(fresh);
        result.error = std::move(message);
        return result;
    };

    for (Column c : kAllColumns) {
        const std::string name(columnName(c));
        std::vector<std::string> column = cells.columns[static_cast<std::size_t>(c)];
        column.resize(record_file::kMaxRecords);
        const std::string bytes = record_file::encode(column);
        const fs::path file = fresh / name;
        if (failing("write " + name)) return abandon(systemError("cannot write " + name));
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return abandon(systemError("cannot create " + file.string()));
        bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
        int savedErrno = errno;
        ok = ::close(fd) == 0 && ok;
        if (!ok) {
            errno = savedErrno;
            return abandon(systemError("cannot write " + file.string()));
        }
    }
    if (failing("sync folder") || !syncPath(fresh)) {
        return abandon(systemError("cannot flush " + fresh.string()));
    }

    if (failing("put in place")) {
        return abandon(systemError("cannot put the new folder in place of " + dir.string()));
    }
    if (!exists) {
        if (::rename(fresh.c_str(), dir.c_str()) != 0) {
            return abandon(systemError("cannot rename the new folder to " + dir.string()));
        }
    } else if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, dir.c_str(), RENAME_EXCHANGE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) {
            return abandon(systemError("cannot swap the new folder with " + dir.string()));
        }
        // No atomic swap on this file system: move the old folder aside, then the new one in,
        // and move the old one back should the second step fail.
        fs::path aside = fresh;
        aside += ".old";
        if (::rename(dir.c_str(), aside.c_str()) != 0) {
            return abandon(systemError("cannot move " + dir.string() + " aside"));
        }
        if (::rename(fresh.c_str(), dir.c_str()) != 0) {
            int savedErrno = errno;
            ::rename(aside.c_str(), dir.c_str());
            errno = savedErrno;
            return abandon(systemError("cannot rename the new folder to " + dir.string()));
        }
        fresh = aside;
    }
    // The swap is done; from here on `fresh` names the old folder.
    if (!syncPath(parent)) {
        result.warning = systemError("cannot flush " + parent.string());
    }
    if (exists) {
        fs::remove_all(fresh, ec);
        if (ec) {
            result.warning = "the old register was left in " + fresh.string() + ": " + ec.message();
        }
    }
    result.ok = true;
    return result;
}

}  // namespace vadem::data
