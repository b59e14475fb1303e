#pragma once

#include <string>
#include <string_view>
#include <vector>

// The programs and tools speak UTF-8 inside. On Windows the command line arrives in the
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

// A Windows program without a console of its own (vadem.exe) starts with no standard
// output: this attaches it to the console it was started from, if any, for whichever of
// output and error goes nowhere. Nothing elsewhere, or when both already go somewhere.
void reachParentConsole();

// Writes UTF-8 text to standard output or error at once, as the streams above do.
void writeOut(std::string_view utf8);
void writeError(std::string_view utf8);

}  // namespace vadem::console
