#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <system_error>
#include <vector>

#include "files/RegisterHome.h"

namespace vadem::files {
namespace fs = std::filesystem;

namespace {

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

// %ProgramData%, where a program keeps data every account of the PC shares.
fs::path programData() {
    PWSTR found = nullptr;
    fs::path out;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &found)) && found)
        out = found;
    CoTaskMemFree(found);
    return out;
}

bool isFolder(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

}  // namespace

RegisterPlaces registerPlaces() {
    RegisterPlaces places;
    places.working = "data";
    const fs::path bin = programFolder();
    places.program = bin;
    if (!bin.empty()) {
        places.besideProgram = bin / "data";
        if (isFolder(bin / "sample")) places.sample = bin / "sample";
    }
    // The installer makes %ProgramData%\Vadem and lets the PC's users change it.
    const fs::path shared = programData();
    if (isFolder(shared / "Vadem")) places.installed = shared / "Vadem" / "data";
    return places;
}

}  // namespace vadem::files
