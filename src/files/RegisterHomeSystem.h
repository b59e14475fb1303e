#pragma once

#include <filesystem>

// What RegisterHome asks the system, one implementation per platform
// (RegisterHomePosix.cpp, RegisterHomeWindows.cpp).
namespace vadem::files::system {

// The folder of the running program; empty when the system does not say.
std::filesystem::path programFolder();
// The folder the installer or package makes for the register's home (its "data" is the
// home), whether or not it exists.
std::filesystem::path installedFolder();
// Where the bundled sample lies for a program in `program`.
std::filesystem::path sampleFolder(const std::filesystem::path& program);
// Whether a copy of the program may keep its register beside it (the portable zip).
bool keepsDataBesideProgram();

}  // namespace vadem::files::system
