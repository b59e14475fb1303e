#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace vadem::files {

// Where the register may live on this computer. The designed rule is the folder "data" in
// the working folder; a portable copy keeps it beside the program; an installed program
// keeps it in a folder of the computer's that every account may update (on Windows
// %ProgramData%\Vadem\data, made writable for the PC's users by the installer; on Linux
// /var/lib/vadem/data, writable by the group vadem), while the bundled sample sits
// read-only with the program (Windows: "sample" beside vadem.exe; Linux:
// share/vadem/sample under the prefix the program is installed in). An empty path is a
// place this computer does not have.
struct RegisterPlaces {
    std::filesystem::path program;        // the folder of the running program
    std::filesystem::path working;        // data in the working folder
    std::filesystem::path besideProgram;  // data beside the program (Windows only)
    std::filesystem::path installed;      // the installed home, when it was installed
    std::filesystem::path sample;         // the bundled sample, when it is there
};

// This computer's places, for the program or data tool running now.
RegisterPlaces registerPlaces();

// The folder to read, and whether it is an installed program's first start: no register
// in the places a user chooses, and none yet in the installed home.
struct RegisterChoice {
    std::filesystem::path dir;
    bool firstStart = false;
};

// The first of working and besideProgram that exists (a user's choice wins); else the
// installed home where there is one; else besideProgram (a portable copy's own folder,
// whatever folder it was started in); else the working folder's, so that what is missing
// is said of the designed place. A first start is the installed home, or the portable
// copy's folder, holding no register (see holdsNoRegister).
RegisterChoice chooseRegister(const RegisterPlaces& places);

// True when `dir` is missing or holds none of the ten files, and no interrupted import
// moved a register aside from it (that one is recovered, not offered a sample). The
// installers may make the home empty, so that the folder has its access rights before the
// first register arrives.
bool holdsNoRegister(const std::filesystem::path& dir);

// The register the data tool works on when given no folder: the one the installed (or
// portable) program beside it reads, whatever folder the command is typed in: data beside
// the program, else the installed home, else data in the working folder.
std::filesystem::path defaultToolRegister(const RegisterPlaces& places);

// What tells one register in `dir` from another put there later: the ten files' sizes and
// times of last change (an import writes every file anew). Empty when one is missing.
std::string registerStamp(const std::filesystem::path& dir);

// True when none of the ten files in `dir` changed in the last `quiet` (and all are there):
// a register being copied in file by file is not read half way.
bool registerSettled(const std::filesystem::path& dir, std::chrono::milliseconds quiet);

// The data tool's command that brings a register file into `dir`, as the user would type
// it on this computer (the tool named by its full path: it need not be on the PATH).
std::string importCommand(const RegisterPlaces& places, const std::filesystem::path& dir);

}  // namespace vadem::files
