#include <unistd.h>

#include <array>
#include <string>

#include "files/RegisterHomeSystem.h"

namespace vadem::files::system {
namespace fs = std::filesystem;

fs::path programFolder() {
    std::array<char, 4096> buf{};
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return {};
    return fs::path(std::string(buf.data(), static_cast<std::size_t>(n))).parent_path();
}

// The package makes it, owned by the group vadem (packaging/debian/postinst).
fs::path installedFolder() {
    return "/var/lib/vadem";
}

// share/vadem/sample under the prefix the program is installed in.
fs::path sampleFolder(const fs::path& program) {
    return program.parent_path() / "share" / "vadem" / "sample";
}

bool keepsDataBesideProgram() {
    return false;
}

}  // namespace vadem::files::system
