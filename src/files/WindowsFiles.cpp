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
#include "files/Site.h"

namespace vadem::files {
namespace fs = std::filesystem;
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

struct Found {
    std::string name;  // UTF-8
    DWORD attrs = 0;
    std::uint64_t size = 0;
};

// The entries of a folder, "." and ".." left out, sorted by name.
Result<std::vector<Found>> entriesOf(const fs::path& dir) {
    WIN32_FIND_DATAW data{};
    const fs::path pattern = dir / L"*";
    HANDLE find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                     nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD e = ::GetLastError();
        if (e == ERROR_FILE_NOT_FOUND) return std::vector<Found>{};
        return fail(winText(e));
    }
    std::vector<Found> out;
    do {
        const std::wstring n = data.cFileName;
        if (n == L"." || n == L"..") continue;
        Found e;
        e.name = pathToUtf8(fs::path(n));
        e.attrs = data.dwFileAttributes;
        e.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        out.push_back(std::move(e));
    } while (::FindNextFileW(find, &data));
    const DWORD e = ::GetLastError();
    ::FindClose(find);
    if (e != ERROR_NO_MORE_FILES) return fail(winText(e));
    std::sort(out.begin(), out.end(),
              [](const Found& a, const Found& b) { return a.name < b.name; });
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

void readAheadFolder(const fs::path& /*dir*/, const std::vector<std::string>& /*names*/,
                     std::size_t /*cap*/) {}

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
// The calls a replacement is made of (Site.h)

namespace detail {

struct Site::Native {
    Handle lock;
};

namespace {

Failure failure(DWORD e) {
    Failure f;
    f.text = winText(e);
    if (e == ERROR_SHARING_VIOLATION || e == ERROR_ACCESS_DENIED) f.why = Failure::Why::InUse;
    return f;
}

Kind kindOfAttributes(DWORD attrs) {
    if (isLink(attrs)) return Kind::Link;
    if (isFolder(attrs)) return Kind::Folder;
    if (isRegular(attrs)) return Kind::File;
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
    return Site(where->parent, where->name, std::make_unique<Native>());
}

fs::path Site::path(const std::string& entry) const {
    return parent_ / pathFromUtf8(entry);
}
std::string Site::shown(const std::string& entry, const std::string& in) const {
    return show(in.empty() ? path(entry) : path(entry) / pathFromUtf8(in));
}
std::string Site::shownParent() const {
    return show(parent_);
}

// A file beside the folder opened for this process alone, and deleted by the system when its
// handle closes, also when the process dies.
Result<void> Site::lock() {
    const fs::path file = path("." + name_ + ".lock");
    Handle h(::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!h) {
        const DWORD e = ::GetLastError();
        if (e == ERROR_SHARING_VIOLATION) {
            return fail("another import into " + shown(name_) + " is running (it holds " +
                        show(file) + "); try again when it has finished");
        }
        return fail("cannot create the lock file " + show(file) + ": " + winText(e));
    }
    if (::GetFileType(h.get()) != FILE_TYPE_DISK) {
        return fail(show(file) + " is not the data tool's lock file; remove it");
    }
    native_->lock = std::move(h);
    return {};
}

Result<std::optional<Entry>> Site::look(const std::string& entry, const std::string& in) const {
    const fs::path p = in.empty() ? path(entry) : path(entry) / pathFromUtf8(in);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(p.c_str(), GetFileExInfoStandard, &data)) {
        const DWORD e = ::GetLastError();
        if (isMissingError(e)) return std::optional<Entry>();
        return fail(winText(e));
    }
    const DWORD attrs = data.dwFileAttributes;
    const std::uint64_t size =
        (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return std::optional<Entry>(
        Entry{in.empty() ? entry : in, kindOfAttributes(attrs), kindOf(attrs), size});
}

Result<std::vector<Entry>> Site::list(const std::string& entry) const {
    auto found = entriesOf(entry.empty() ? parent_ : path(entry));
    if (!found) return found.error();
    std::vector<Entry> out;
    for (Found& f : *found)
        out.push_back(Entry{std::move(f.name), kindOfAttributes(f.attrs), kindOf(f.attrs), f.size});
    return out;
}

bool Site::isMountPoint(const std::string&) const {
    return false;  // a folder mounted as a junction is a link, refused as one
}

Result<bool> Site::makeFolder(const std::string& entry, bool) {
    // The new folder takes the permissions its parent passes on.
    if (::CreateDirectoryW(path(entry).c_str(), nullptr)) return true;
    const DWORD e = ::GetLastError();
    if (e == ERROR_ALREADY_EXISTS) return false;
    return fail(winText(e));
}

Done Site::writeFile(const std::string& folder, const std::string& name, const std::string& bytes) {
    const fs::path file = path(folder) / pathFromUtf8(name);
    Handle h(::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) {
        Failure f = failure(::GetLastError());
        f.why = Failure::Why::NotCreated;
        return f;
    }
    if (!writeAll(h.get(), bytes) || !::FlushFileBuffers(h.get()) || !h.close()) {
        return failure(::GetLastError());
    }
    return std::nullopt;
}

Done Site::syncFolder(const std::string& folder) {
    Handle h(::CreateFileW(path(folder).c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (h && !::FlushFileBuffers(h.get())) {
        const DWORD e = ::GetLastError();
        // Not every file system flushes a folder.
        if (e != ERROR_INVALID_FUNCTION && e != ERROR_ACCESS_DENIED) return failure(e);
    }
    return std::nullopt;
}

std::optional<std::string> Site::ownershipWarning() const {
    return std::nullopt;
}

bool Site::canExchange() const {
    return false;  // Windows has no exchange of two folders
}

Done Site::exchange(const std::string&, const std::string&) {
    return Failure{Failure::Why::Unsupported, "no exchange of two folders"};
}

Done Site::rename(const std::string& from, const std::string& to) {
    if (const DWORD e = moveWrittenThrough(path(from), path(to)); e != 0) return failure(e);
    return std::nullopt;
}

Done Site::syncParent() {
    return std::nullopt;  // every rename was written through
}

// A read-only folder cannot be removed (and under Wine not emptied either), and a register
// file the user made read-only is still the tool's to replace.
void Site::makeRemovable(const std::string& entry, const std::vector<Entry>& inside) {
    const fs::path folder = path(entry);
    if (const auto attrs = attributesOf(folder); attrs && (*attrs & FILE_ATTRIBUTE_READONLY)) {
        ::SetFileAttributesW(folder.c_str(), *attrs & ~DWORD{FILE_ATTRIBUTE_READONLY});
    }
    for (const Entry& e : inside) {
        const fs::path file = folder / pathFromUtf8(e.name);
        if (const auto attrs = attributesOf(file); attrs && (*attrs & FILE_ATTRIBUTE_READONLY)) {
            ::SetFileAttributesW(file.c_str(), *attrs & ~DWORD{FILE_ATTRIBUTE_READONLY});
        }
    }
}

Done Site::removeFile(const std::string& folder, const std::string& name) {
    if (!::DeleteFileW((path(folder) / pathFromUtf8(name)).c_str())) {
        return failure(::GetLastError());
    }
    return std::nullopt;
}

Done Site::removeFolder(const std::string& entry) {
    if (!::RemoveDirectoryW(path(entry).c_str())) return failure(::GetLastError());
    return std::nullopt;
}

std::string Site::linkRefusal(const std::string& shownDir) const {
    return shownDir +
           " is a link or junction (or a mount point); give the folder it leads to instead";
}

std::uint64_t Site::processId() {
    return ::GetCurrentProcessId();
}

}  // namespace detail

}  // namespace vadem::files
