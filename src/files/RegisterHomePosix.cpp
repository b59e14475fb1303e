#include <unistd.h>

#include <array>
#include <system_error>

#include "files/RegisterHome.h"

namespace vadem::files {
namespace fs = std::filesystem;

namespace {

// The installed home's folder: the package makes it, owned by the group vadem.
constexpr const char* kStateFolder = "/var/lib/vadem";

fs::path programFolder() {
    std::array<char, 4096> buf{};
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return {};
    return fs::path(std::string(buf.data(), static_cast<std::size_t>(n))).parent_path();
}

bool isFolder(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

}  // namespace

RegisterPlaces registerPlaces() {
    RegisterPlaces places;
    places.working = "data";
    if (isFolder(kStateFolder)) places.installed = fs::path(kStateFolder) / "data";
    const fs::path bin = programFolder();
    places.program = bin;
    if (!bin.empty()) {
        const fs::path sample = bin.parent_path() / "share" / "vadem" / "sample";
        if (isFolder(sample)) places.sample = sample;
    }
    return places;
}

}  // namespace vadem::files
