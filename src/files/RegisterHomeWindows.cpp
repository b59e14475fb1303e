#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <vector>

#include "files/RegisterHomeSystem.h"

namespace vadem::files::system {
namespace fs = std::filesystem;

fs::path programFolder() {
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        if (n < buf.size()) return fs::path(std::wstring(buf.data(), n)).parent_path();
        if (buf.size() >= 32768) return {};
        buf.resize(buf.size() * 2);
    }
}

// %ProgramData%\Vadem, where a program keeps data every account of the PC shares; the
// installer makes it and lets the PC's users change it.
fs::path installedFolder() {
    PWSTR found = nullptr;
    fs::path out;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &found)) && found)
        out = fs::path(found) / "Vadem";
    CoTaskMemFree(found);
    return out;
}

fs::path sampleFolder(const fs::path& program) {
    return program / "sample";
}

bool keepsDataBesideProgram() {
    return true;
}

}  // namespace vadem::files::system
