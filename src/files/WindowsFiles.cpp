// The file layer on Windows: the same guarantees as on Linux, kept with the platform's own
// calls. Every path goes to the wide-character API. Two Windows rules carry the design:
// a folder held open without FILE_SHARE_DELETE cannot be renamed or emptied, so a reader
// that holds the register folder reads it whole while a replacement waits; and there is no
// exchange of two folders, so a replacement always moves the old folder aside and the new
// one in, two renames written through to disk, which the next begin() completes or undoes.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <utility>

#include "base/LargeBlock.h"
#include "base/Paths.h"
#include "files/Files.h"
#include "files/Shared.h"

namespace vadem::files {
namespace fs = std::filesystem;
using namespace shared;
namespace {

// An open handle, closed with its owner.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE h) : h_(h) {}
    Handle(Handle&& other) noexcept : h_(std::exchange(other.h_, INVALID_HANDLE_VALUE)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            reset();
            h_ = std::exchange(other.h_, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }

    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    // Closes, and says whether the close succeeded (a write may only fail here).
    bool close() {
        if (!*this) return true;
        const bool ok = ::CloseHandle(std::exchange(h_, INVALID_HANDLE_VALUE)) != 0;
        return ok;
    }
    void reset() { (void)close(); }

private:
    HANDLE h_ = INVALID_HANDLE_VALUE;
};

// A Windows error in words, in English where the system has its English messages.
std::string winText(DWORD code) {
    wchar_t* buf = nullptr;
    const DWORD flags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD n = ::FormatMessageW(flags, nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                               reinterpret_cast<LPWSTR>(&buf), 0, nullptr);
    if (n == 0) {
        n = ::FormatMessageW(flags, nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                             reinterpret_cast<LPWSTR>(&buf), 0, nullptr);
    }
    std::string text;
    if (n != 0 && buf) {
        std::wstring w(buf, n);
        while (!w.empty() &&
               (w.back() == L'\n' || w.back() == L'\r' || w.back() == L' ' || w.back() == L'.')) {
            w.pop_back();
        }
        text = pathToUtf8(fs::path(w));
    }
    if (buf) ::LocalFree(buf);
    return text.empty() ? "Windows error " + std::to_string(code) : text;
}

// A failure a test injected, given as an errno value.
std::string errnoText(int e) {
    return std::strerror(e);
}

// A path as the user reads it: UTF-8, without the "\\?\" of a resolved path.
std::string show(const fs::path& p) {
    std::string s = pathToUtf8(p);
    if (s.rfind("\\\\?\\UNC\\", 0) == 0) return "\\\\" + s.substr(8);
    if (s.rfind("\\\\?\\", 0) == 0) return s.substr(4);
    return s;
}

bool isMissingError(DWORD e) {
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND || e == ERROR_INVALID_NAME ||
           e == ERROR_BAD_NETPATH;
}

// What a folder entry is, from its attributes.
bool isLink(DWORD attrs) {
    return (attrs & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}
bool isFolder(DWORD attrs) {
    return (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
bool isRegular(DWORD attrs) {
    return !isLink(attrs) && !isFolder(attrs) && (attrs & FILE_ATTRIBUTE_DEVICE) == 0;
}
std::string kindOf(DWORD attrs) {
    if (isLink(attrs)) return "a link";
    if (isFolder(attrs)) return "a folder";
    if (isRegular(attrs)) return "a file";
    return "something other than a file";
}

// The attributes of what `p` names itself (a link is not followed), or nothing.
std::optional<DWORD> attributesOf(const fs::path& p) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(p.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return data.dwFileAttributes;
}

// Opens `p` for reading when it is a regular file: anything else is refused by what it is
// (folders and devices open without blocking, and are then closed again). `share` says what
// others may do meanwhile; `followLinks` false refuses a link instead of opening its target.
Result<Handle> openRegular(const fs::path& p, DWORD share, bool followLinks) {
    const DWORD flags =
        FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    Handle h(::CreateFileW(p.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, flags, nullptr));
    if (!h) {
        const DWORD e = ::GetLastError();
        if (isMissingError(e)) return fail(std::string(kMissing));
        return fail(winText(e));
    }
    if (::GetFileType(h.get()) != FILE_TYPE_DISK) return fail("not a regular file");
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h.get(), &info)) return fail(winText(::GetLastError()));
    if (isLink(info.dwFileAttributes)) return fail("a symbolic link, not a regular file");
    if (!isRegular(info.dwFileAttributes)) return fail("not a regular file");
    return h;
}

std::uint64_t sizeOf(const Handle& h) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(h.get(), &size)) return 0;
    return static_cast<std::uint64_t>(size.QuadPart);
}

// The first `cap` bytes of an open file, and its size.
// Reads up to `want` bytes into `to`; how many there were (fewer when the file shrank).
Result<std::size_t> readUpTo(const Handle& h, char* to, std::size_t want) {
    std::size_t got = 0;
    while (got < want) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(want - got, 1u << 30));
        DWORD n = 0;
        if (!::ReadFile(h.get(), to + got, chunk, &n, nullptr)) {
            return fail(winText(::GetLastError()));
        }
        if (n == 0) break;  // the file shrank meanwhile
        got += n;
    }
    return got;
}

// The first `cap` bytes of an open file, and its size.
Result<FileBytes> readPrefix(const Handle& h, std::size_t cap) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(h.get(), &size)) return fail(winText(::GetLastError()));
    FileBytes out;
    out.size = static_cast<std::uint64_t>(size.QuadPart);
    out.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(out.size, cap)));
    Result<std::size_t> got = readUpTo(h, out.bytes.data(), out.bytes.size());
    if (!got) return got.error();
    out.bytes.resize(*got);
    return out;
}

// The same into `buffer`, which grows as needed and is kept for the next file.
Result<FileView> readInto(const Handle& h, std::size_t cap, LargeBlock& buffer) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(h.get(), &size)) return fail(winText(::GetLastError()));
    const auto whole = static_cast<std::uint64_t>(size.QuadPart);
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(whole, cap));
    if (buffer.size() < want) buffer = LargeBlock(want);
    Result<std::size_t> got = readUpTo(h, buffer.data(), want);
    if (!got) return got.error();
    return FileView{std::string_view(buffer.data(), *got), whole};
}

struct Entry {
    std::string name;  // UTF-8
    DWORD attrs = 0;
    std::uint64_t size = 0;
};

// The entries of a folder, "." and ".." left out, sorted by name.
Result<std::vector<Entry>> entriesOf(const fs::path& dir) {
    WIN32_FIND_DATAW data{};
    const fs::path pattern = dir / L"*";
    HANDLE find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                     nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD e = ::GetLastError();
        if (e == ERROR_FILE_NOT_FOUND) return std::vector<Entry>{};
        return fail(winText(e));
    }
    std::vector<Entry> out;
    do {
        const std::wstring n = data.cFileName;
        if (n == L"." || n == L"..") continue;
        Entry e;
        e.name = pathToUtf8(fs::path(n));
        e.attrs = data.dwFileAttributes;
        e.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        out.push_back(std::move(e));
    } while (::FindNextFileW(find, &data));
    const DWORD e = ::GetLastError();
    ::FindClose(find);
    if (e != ERROR_NO_MORE_FILES) return fail(winText(e));
    std::sort(out.begin(), out.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return out;
}

bool writeAll(HANDLE h, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD n = 0;
        if (!::WriteFile(h, bytes.data() + done, chunk, &n, nullptr)) return false;
        done += n;
    }
    return true;
}

// A rename written through to disk before it returns. A reader holding the folder makes it
// fail for a moment (the folder is shared for reading only): it is tried again for a while.
DWORD moveWrittenThrough(const fs::path& from, const fs::path& to) {
    constexpr int kTries = 300;  // 3 s: far longer than any reader holds the register
    for (int attempt = 1;; ++attempt) {
        if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return 0;
        const DWORD e = ::GetLastError();
        if ((e != ERROR_SHARING_VIOLATION && e != ERROR_ACCESS_DENIED) || attempt == kTries) {
            return e;
        }
        ::Sleep(10);
    }
}

std::string inUseHint(DWORD e) {
    return e == ERROR_SHARING_VIOLATION || e == ERROR_ACCESS_DENIED
               ? " (a program has the folder or a file in it open; close it and try again)"
               : "";
}

// `dir` split as Windows sees it: its parent made absolute ("." and ".." taken away as the
// system does) and resolved through every link, and its own name, which is not resolved (a
// link there is the caller's to refuse).
struct Resolved {
    fs::path parent;
    std::string name;
    fs::path dir() const { return parent / pathFromUtf8(name); }
};

// Whether Windows takes `name` for a device in any folder: CON, PRN, AUX, NUL, COM1-9 and
// LPT1-9, in any letter case, also with an extension ("nul.data") or trailing blanks.
bool isReservedDeviceName(std::wstring name) {
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && name.back() == L' ')
        name.pop_back();
    for (auto& ch : name)
        ch = static_cast<wchar_t>(std::towupper(ch));
    if (name == L"CON" || name == L"PRN" || name == L"AUX" || name == L"NUL") return true;
    return name.size() == 4 && (name.rfind(L"COM", 0) == 0 || name.rfind(L"LPT", 0) == 0) &&
           name[3] >= L'1' && name[3] <= L'9';
}

Result<Resolved> resolve(const fs::path& given) {
    std::wstring s = given.native();
    while (s.size() > 1 && (s.back() == L'/' || s.back() == L'\\'))
        s.pop_back();
    if (s.empty()) return fail("no folder given");
    const fs::path text(s);
    const std::wstring last = text.filename().native();
    if (last == L"." || last == L"..") {
        return fail(show(given) +
                    " names a folder by \".\" or \"..\"; give the folder by its own name "
                    "(for example ..\\data)");
    }
    if (isReservedDeviceName(last)) {
        return fail(pathToUtf8(fs::path(last)) +
                    " is a device name that Windows reserves in every folder (CON, PRN, AUX, "
                    "NUL, COM1 to COM9, LPT1 to LPT9, also with an extension, such as "
                    "nul.data); give the folder another name");
    }
    const DWORD need = ::GetFullPathNameW(s.c_str(), 0, nullptr, nullptr);
    if (need == 0)
        return fail("cannot find the folder " + show(given) + ": " + winText(::GetLastError()));
    std::wstring full(need, L'\0');
    const DWORD got = ::GetFullPathNameW(s.c_str(), need, full.data(), nullptr);
    full.resize(got);
    const fs::path absolute(full);
    if (!absolute.has_filename() || absolute == absolute.root_path()) {
        return fail(show(absolute) + " cannot be replaced; give a folder inside another one");
    }
    Resolved r;
    r.name = pathToUtf8(absolute.filename());
    const fs::path parent = absolute.parent_path();
    Handle h(::CreateFileW(parent.c_str(), 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h) {
        const DWORD e = ::GetLastError();
        if (isMissingError(e))
            return fail("the folder " + show(parent) + " does not exist; create it first");
        return fail("cannot find the folder " + show(parent) + ": " + winText(e));
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h.get(), &info) || !isFolder(info.dwFileAttributes)) {
        return fail(show(parent) + " is not a folder");
    }
    std::wstring final(MAX_PATH, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(h.get(), final.data(), static_cast<DWORD>(final.size()),
                                          FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n >= final.size()) {
        final.resize(n + 1);
        n = ::GetFinalPathNameByHandleW(h.get(), final.data(), static_cast<DWORD>(final.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    if (n == 0 || n >= final.size()) {
        r.parent = parent;  // no final path here (an unusual file system): the full one
    } else {
        final.resize(n);
        r.parent = pathFromUtf8(show(fs::path(final)));
    }
    return r;
}

// The folders interrupted replacements of `name` left in `parent`.
std::vector<std::string> leftoversOf(const fs::path& parent, const std::string& name) {
    std::vector<std::string> out;
    auto all = entriesOf(parent);
    if (!all) return out;
    const std::string prefix = leftoverPrefix(name);
    for (const auto& e : *all) {
        if (e.name.rfind(prefix, 0) == 0 && isFolder(e.attrs) && !isLink(e.attrs)) {
            out.push_back(e.name);
        }
    }
    return out;
}

// Whether the folder `entry` of `parent` (not a link) holds each of `names` as a regular
// file: a whole register, as the tool leaves one.
bool holdsRegister(const fs::path& parent, const std::string& entry,
                   const std::vector<std::string>& names) {
    const fs::path folder = parent / pathFromUtf8(entry);
    const auto attrs = attributesOf(folder);
    if (!attrs || isLink(*attrs) || !isFolder(*attrs)) return false;
    return std::all_of(names.begin(), names.end(), [&](const std::string& n) {
        const auto a = attributesOf(folder / pathFromUtf8(n));
        return a && isRegular(*a);
    });
}

// Removes the folder `entry` of `parent` when it holds nothing but regular files named as
// `names` — what the tool writes — and otherwise leaves it whole. Never recursive. Returns
// the bytes freed.
Result<std::uint64_t> removeOwnFolder(const fs::path& parent, const std::string& entry,
                                      const std::vector<std::string>& names) {
    const fs::path folder = parent / pathFromUtf8(entry);
    const auto attrs = attributesOf(folder);
    if (!attrs) return fail(winText(::GetLastError()));
    if (isLink(*attrs) || !isFolder(*attrs)) return fail("it is not a folder");
    auto inside = entriesOf(folder);
    if (!inside) return fail(inside.error().message);
    std::vector<std::string> foreign;
    std::uint64_t bytes = 0;
    for (const auto& e : *inside) {
        if (!isRegular(e.attrs) || !isOneOf(e.name, names)) {
            foreign.push_back(e.name);
        } else {
            bytes += e.size;
        }
    }
    if (!foreign.empty()) {
        return fail(shared::foreignContent(foreign));
    }
    // A read-only folder cannot be removed (and under Wine not emptied either).
    if (*attrs & FILE_ATTRIBUTE_READONLY) {
        ::SetFileAttributesW(folder.c_str(), *attrs & ~DWORD{FILE_ATTRIBUTE_READONLY});
    }
    for (const auto& e : *inside) {
        const fs::path file = folder / pathFromUtf8(e.name);
        // A register file the user made read-only is still the tool's to replace.
        if (e.attrs & FILE_ATTRIBUTE_READONLY) {
            ::SetFileAttributesW(file.c_str(), e.attrs & ~DWORD{FILE_ATTRIBUTE_READONLY});
        }
        if (!::DeleteFileW(file.c_str())) return fail(winText(::GetLastError()));
    }
    if (!::RemoveDirectoryW(folder.c_str())) return fail(winText(::GetLastError()));
    return bytes;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Reading

Result<FileBytes> readFile(const fs::path& file, std::size_t cap) {
    auto h = openRegular(file, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true);
    if (!h) return h.error();
    const std::uint64_t size = sizeOf(*h);
    if (size > cap) {
        FileBytes sizeOnly;
        sizeOnly.size = size;
        return sizeOnly;
    }
    return readPrefix(*h, cap);
}

Result<void> readFolder(const fs::path& dir, const std::vector<std::string>& names, std::size_t cap,
                        const std::function<void(std::size_t, const Result<FileView>&)>& take,
                        const StepHook& hook) {
    // Held without FILE_SHARE_DELETE, the folder cannot be renamed or its files removed
    // until every file is read: a replacement waits for the reader. The one moment to wait
    // for is the other way round: a replacement renaming the folder holds it open to delete
    // it (which refuses a reader who will not share that), and between its two renames the
    // folder is missing for an instant, while the old one, moved aside, survives beside it.
    constexpr int kAttempts = 50;
    Handle folder;
    for (int attempt = 1;; ++attempt) {
        folder = Handle(::CreateFileW(dir.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (folder) break;
        const DWORD e = ::GetLastError();
        if (e == ERROR_SHARING_VIOLATION && attempt < kAttempts) {
            ::Sleep(10);
            continue;
        }
        if (!isMissingError(e)) return fail(winText(e));
        if (attempt == kAttempts || !survivingFolder(dir)) return fail(std::string(kMissing));
        ::Sleep(10);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(folder.get(), &info)) return fail(winText(::GetLastError()));
    if (!isFolder(info.dwFileAttributes)) return fail("not a folder");

    std::vector<Result<Handle>> files;
    files.reserve(names.size());
    for (const auto& name : names) {
        if (hook) hook("open " + name);
        // Shared for reading only: nobody writes or removes a file while it is being read.
        files.push_back(openRegular(dir / pathFromUtf8(name), FILE_SHARE_READ, false));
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

// ---------------------------------------------------------------------------------------
// Replacing

struct Replacement::State {
    Resolved where;
    fs::path dir;
    Handle lock;
    std::vector<std::string> names;
    ReplaceHooks hooks;
    Report recovery;

    // The errno value a test makes `step` fail with, or 0.
    int injected(std::string_view step) const { return hooks.before ? hooks.before(step) : 0; }

    // Takes the lock on replacing `dir`, without waiting: a file beside it opened for this
    // process alone, and deleted by the system when its handle closes, also when the process
    // dies.
    Result<void> takeLock() {
        const fs::path path = where.parent / pathFromUtf8("." + where.name + ".lock");
        if (int e = injected("lock")) {
            return fail("cannot create the lock file " + show(path) + ": " + errnoText(e));
        }
        Handle h(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (!h) {
            const DWORD e = ::GetLastError();
            if (e == ERROR_SHARING_VIOLATION) {
                return fail("another import into " + show(dir) + " is running (it holds " +
                            show(path) + "); try again when it has finished");
            }
            return fail("cannot create the lock file " + show(path) + ": " + winText(e));
        }
        if (::GetFileType(h.get()) != FILE_TYPE_DISK) {
            return fail(show(path) + " is not the data tool's lock file; remove it");
        }
        lock = std::move(h);
        return {};
    }

    // Under the lock: puts back the register that an interrupted replacement left moved
    // aside when `dir` holds none (or a folder made since stands in its place), and removes
    // the other leftovers, but never one holding a whole register while `dir` holds none.
    Report recover() {
        Report report;
        std::vector<std::string> leftovers = leftoversOf(where.parent, where.name);
        if (leftovers.empty()) return report;
        const fs::path& p = where.parent;
        const bool dirMissing = !attributesOf(dir) && isMissingError(::GetLastError());
        bool dirWhole = !dirMissing && holdsRegister(p, where.name, names);
        if (auto aside = lastMovedAside(leftovers, where.name)) {
            // Its new folder beside it: the import died between its renames, so whatever
            // stands at `dir` now was put there afterwards.
            const bool diedBetween = isOneOf(newFolderOf(*aside), leftovers);
            const bool putBack =
                dirMissing || ((!dirWhole || diedBetween) && holdsRegister(p, *aside, names));
            if (putBack) {
                const fs::path from = p / pathFromUtf8(*aside);
                std::string keptAs;
                if (!dirMissing && !::RemoveDirectoryW(dir.c_str())) {
                    keptAs = setAsideName(where.name, [&](const std::string& n) {
                        return attributesOf(p / pathFromUtf8(n)).has_value();
                    });
                    const fs::path keptPath = p / pathFromUtf8(keptAs);
                    if (const DWORD e = moveWrittenThrough(dir, keptPath); e != 0) {
                        report.warnings.push_back(notPutBackWarning(
                            show(dir), show(from),
                            "cannot move " + show(dir) + " aside: " + winText(e) + inUseHint(e)));
                        return report;
                    }
                    keptAs = show(keptPath);
                }
                if (const DWORD e = moveWrittenThrough(from, dir); e != 0) {
                    report.warnings.push_back(notPutBackWarning(show(dir), show(from), winText(e)));
                    return report;
                }
                report.notes.push_back(dirMissing ? putBackNote(show(dir), show(from))
                                                  : putBackOverNote(show(dir), show(from), keptAs));
                leftovers.erase(std::find(leftovers.begin(), leftovers.end(), *aside));
                dirWhole = holdsRegister(p, where.name, names);
            }
        }
        std::vector<std::string> removed;
        std::uint64_t freed = 0;
        for (const auto& entry : leftovers) {
            const std::string shown = show(p / pathFromUtf8(entry));
            if (!dirWhole && isMovedAside(entry) && holdsRegister(p, entry, names)) {
                report.warnings.push_back(
                    leftoverLeftWarning(shown, onlyRegisterWarning(show(dir))));
                continue;
            }
            auto r = removeOwnFolder(p, entry, names);
            if (r) {
                removed.push_back(entry);
                freed += *r;
            } else {
                report.warnings.push_back(leftoverLeftWarning(shown, r.error().message));
            }
        }
        if (!removed.empty()) {
            report.notes.push_back(leftoversRemovedNote(removed, show(dir), freed));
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
    if (auto locked = state->takeLock(); !locked) return locked.error();
    state->recovery = state->recover();
    return Replacement(std::move(state));
}

Result<Report> Replacement::replace(
    const std::function<std::string(const std::string& name)>& contentOf) {
    State& s = *state_;
    const fs::path& parent = s.where.parent;
    const std::string dirText = show(s.dir);
    Report report;

    // The folder as it is: nothing in it may be lost but the register's own files.
    bool exists = true;
    if (const auto attrs = attributesOf(s.dir); !attrs) {
        const DWORD e = ::GetLastError();
        if (!isMissingError(e)) return fail("cannot look at " + dirText + ": " + winText(e));
        exists = false;
    } else if (isLink(*attrs)) {
        return fail(dirText +
                    " is a link or junction (or a mount point); give the folder it leads to "
                    "instead");
    } else if (!isFolder(*attrs)) {
        return fail(dirText + " exists and is not a folder");
    }
    if (exists) {
        auto entries = entriesOf(s.dir);
        if (!entries) return fail("cannot read " + dirText + ": " + entries.error().message);
        for (const auto& e : *entries) {
            if (!isRegular(e.attrs) || !isOneOf(e.name, s.names)) {
                return fail(notARegisterFile(dirText, e.name, kindOf(e.attrs)));
            }
        }
    }

    // The new folder, beside the old one so that the renames stay on one volume.
    // Numbered above every leftover: should this one be interrupted too, its number tells
    // that it came last.
    std::string fresh;
    {
        const std::uint64_t first =
            nextLeftoverNumber(leftoversOf(parent, s.where.name), s.where.name);
        for (std::uint64_t n = first; n < first + 100 && fresh.empty(); ++n) {
            const std::string candidate = leftoverPrefix(s.where.name) +
                                          std::to_string(::GetCurrentProcessId()) + "-" +
                                          std::to_string(n);
            if (int e = s.injected("create folder")) {
                return fail("cannot create a folder in " + show(parent) + ": " + errnoText(e));
            }
            if (::CreateDirectoryW((parent / pathFromUtf8(candidate)).c_str(), nullptr)) {
                fresh = candidate;
            } else if (const DWORD e = ::GetLastError(); e != ERROR_ALREADY_EXISTS) {
                return fail("cannot create a folder in " + show(parent) + ": " + winText(e));
            }
        }
        if (fresh.empty()) {
            return fail("cannot find a free name for a new folder in " + show(parent));
        }
    }
    const fs::path freshPath = parent / pathFromUtf8(fresh);
    auto abandon = [&](std::string message) -> Result<Report> {
        (void)removeOwnFolder(parent, fresh, s.names);
        return fail(std::move(message));
    };
    auto injectedText = [&](std::string_view step) -> std::optional<std::string> {
        if (int e = s.injected(step)) return errnoText(e);
        return std::nullopt;
    };

    for (const auto& n : s.names) {
        if (auto why = injectedText("write " + n))
            return abandon("cannot write " + n + ": " + *why);
        const fs::path file = freshPath / pathFromUtf8(n);
        Handle h(::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h) return abandon("cannot create " + show(file) + ": " + winText(::GetLastError()));
        const std::string bytes = contentOf(n);
        if (!writeAll(h.get(), bytes) || !::FlushFileBuffers(h.get()) || !h.close()) {
            return abandon("cannot write " + show(file) + ": " + winText(::GetLastError()));
        }
    }
    // The folder's own entries to disk as well, where the file system can flush a folder.
    if (auto why = injectedText("sync folder")) {
        return abandon("cannot flush " + show(freshPath) + ": " + *why);
    }
    {
        Handle h(::CreateFileW(freshPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (h && !::FlushFileBuffers(h.get())) {
            const DWORD e = ::GetLastError();
            if (e != ERROR_INVALID_FUNCTION && e != ERROR_ACCESS_DENIED) {
                return abandon("cannot flush " + show(freshPath) + ": " + winText(e));
            }
        }
    }

    // In place. Windows cannot exchange two folders: into a free name in one rename, over
    // an existing folder in two. A kill between those two leaves `dir` missing and the old
    // register in `aside`, which the next begin() puts back.
    fs::path old;
    if (!exists) {
        if (auto why = injectedText("put in place")) {
            return abandon("cannot rename the new folder to " + dirText + ": " + *why);
        }
        if (const DWORD e = moveWrittenThrough(freshPath, s.dir); e != 0) {
            return abandon("cannot rename the new folder to " + dirText + ": " + winText(e));
        }
    } else {
        const fs::path aside = parent / pathFromUtf8(fresh + ".old");
        if (auto why = injectedText("move old aside")) {
            return abandon("cannot move " + dirText + " aside: " + *why);
        }
        if (const DWORD e = moveWrittenThrough(s.dir, aside); e != 0) {
            return abandon("cannot move " + dirText + " aside: " + winText(e) + inUseHint(e));
        }
        std::string whyNot;
        if (auto why = injectedText("move new in")) {
            whyNot = *why;
        } else if (const DWORD e = moveWrittenThrough(freshPath, s.dir); e != 0) {
            whyNot = winText(e);
        }
        if (!whyNot.empty()) {
            if (const DWORD back = moveWrittenThrough(aside, s.dir); back != 0) {
                return fail("cannot rename the new folder to " + dirText + " (" + whyNot +
                            "), nor put the old one back (" + winText(back) +
                            "); the register is in " + show(aside) +
                            ", and the next run of the data tool puts it back");
            }
            return abandon("cannot rename the new folder to " + dirText + ": " + whyNot);
        }
        old = aside;
    }
    if (exists) {
        Result<std::uint64_t> removed = std::uint64_t{0};
        if (auto why = injectedText("remove old")) {
            removed = fail(*why);
        } else {
            removed = removeOwnFolder(parent, pathToUtf8(old.filename()), s.names);
        }
        if (!removed) {
            report.warnings.push_back("the old register was left in " + show(old) + ": " +
                                      removed.error().message);
        }
    }
    return report;
}

Report recoverInterrupted(const fs::path& dir, const std::vector<std::string>& names) {
    auto where = resolve(dir);
    if (!where || leftoversOf(where->parent, where->name).empty()) return {};
    auto replacement = Replacement::begin(dir, names);
    if (!replacement) return {};
    return replacement->recovery();
}

std::optional<fs::path> survivingFolder(const fs::path& dir) {
    auto where = resolve(dir);
    if (!where) return std::nullopt;
    if (attributesOf(where->dir())) return std::nullopt;
    auto aside = lastMovedAside(leftoversOf(where->parent, where->name), where->name);
    if (!aside) return std::nullopt;
    return where->parent / pathFromUtf8(*aside);
}

}  // namespace vadem::files
