#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace vadem::testing {

// A new, empty folder under the system's temporary folder, named `prefix` and a random
// number; empty when none could be made. The caller removes it.
inline std::filesystem::path makeScratchFolder(const std::string& prefix) {
    namespace fs = std::filesystem;
    std::random_device rd;
    for (int i = 0; i < 100; ++i) {
        fs::path p = fs::temp_directory_path() / (prefix + std::to_string(rd()));
        std::error_code ec;
        if (fs::create_directory(p, ec)) return p;
    }
    return {};
}

}  // namespace vadem::testing
