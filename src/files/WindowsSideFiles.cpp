// The small files kept beside the register, on Windows (SideFiles.h). The home's rights are
// passed on by its parent (the installer lets the PC's users change it), so nothing here sets
// any; what is kept is that nothing is written through a link.
#include <windows.h>

#include <algorithm>
#include <string>

#include "base/Paths.h"
#include "files/SideFiles.h"

namespace vadem::files {
namespace fs = std::filesystem;
namespace {

// The last error in the system's words, in English where it has them.
std::string lastErrorText() {
    const DWORD code = ::GetLastError();
    wchar_t* buf = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<LPWSTR>(&buf),
        0, nullptr);
    std::wstring text = n != 0 && buf ? std::wstring(buf, n) : std::wstring();
    if (buf) ::LocalFree(buf);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.'))
        text.pop_back();
    return text.empty() ? "Windows error " + std::to_string(code) : pathToUtf8(fs::path(text));
}

bool isLinkOrFile(DWORD attrs) {
    return (attrs & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || (attrs & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

Result<void> makeFolder(const fs::path& dir) {
    if (::CreateDirectoryW(dir.c_str(), nullptr)) return {};
    if (::GetLastError() != ERROR_ALREADY_EXISTS)
        return fail("cannot make " + pathToUtf8(dir) + ": " + lastErrorText());
    const DWORD attrs = ::GetFileAttributesW(dir.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES)
        return fail("cannot look at " + pathToUtf8(dir) + ": " + lastErrorText());
    if (isLinkOrFile(attrs)) return fail(pathToUtf8(dir) + " exists and is not a folder");
    return {};
}

Result<void> writeWhole(const fs::path& file, std::string_view bytes) {
    const fs::path parent = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const DWORD folder = ::GetFileAttributesW(parent.c_str());
    if (folder == INVALID_FILE_ATTRIBUTES || isLinkOrFile(folder))
        return fail("cannot write " + pathToUtf8(file) + ": its folder is missing or a link");
    // A name of this process's own: no other writer's half-written file is ever moved in.
    fs::path temporary = file;
    temporary += pathFromUtf8("." + std::to_string(::GetCurrentProcessId()) + ".new");
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 3 && h == INVALID_HANDLE_VALUE; ++attempt) {
        // CREATE_NEW on the name itself, a link there included: never opened through.
        h = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h != INVALID_HANDLE_VALUE) break;
        const DWORD e = ::GetLastError();
        if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) break;
        (void)::DeleteFileW(temporary.c_str());  // the link itself, not what it leads to
    }
    if (h == INVALID_HANDLE_VALUE)
        return fail("cannot create " + pathToUtf8(temporary) + ": " + lastErrorText());
    bool written = true;
    for (std::string_view rest = bytes; written && !rest.empty();) {
        DWORD n = 0;
        written = ::WriteFile(h, rest.data(),
                              static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1u << 30)), &n,
                              nullptr) != 0;
        rest.remove_prefix(n);
    }
    written = written && ::FlushFileBuffers(h) != 0;
    written = ::CloseHandle(h) != 0 && written;
    written = written && ::MoveFileExW(temporary.c_str(), file.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!written) {
        const std::string why = lastErrorText();
        (void)::DeleteFileW(temporary.c_str());
        return fail("cannot write " + pathToUtf8(file) + ": " + why);
    }
    return {};
}

}  // namespace vadem::files
