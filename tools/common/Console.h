#pragma once

#include <string>
#include <vector>

// The command-line tools speak UTF-8 inside. On Windows the command line arrives in the
// ANSI code page and a console shows UTF-8 bytes as mojibake, so there the arguments are
// taken from the UTF-16 command line, and standard output and error write UTF-16 to a
// console (WriteConsoleW) and the UTF-8 bytes unchanged, without CR LF translation, to a
// file or pipe. Elsewhere both are what the C++ runtime already gives.
namespace vadem::console {

// The program's arguments after its name, as UTF-8.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// Points std::cout and std::cerr at the standard handles as described above. Call once,
// first thing in main().
void useUtf8Streams();

}  // namespace vadem::console
