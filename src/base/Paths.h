#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Paths cross the program as UTF-8 text. On Windows a path built from a narrow string would
// be read in the ANSI code page, so an Arabic folder name would come out wrong: every
// conversion between text and path goes through these two, which read and write UTF-8 on
// every platform (and leave the wide form to the path on Windows).
namespace vadem {

inline std::filesystem::path pathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string pathToUtf8(const std::filesystem::path& path) {
    const std::u8string u = path.u8string();
    return std::string(u.begin(), u.end());
}

}  // namespace vadem
