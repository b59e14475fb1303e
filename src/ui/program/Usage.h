#pragma once

// What `vadem --help` prints, on Linux and on Windows alike.
namespace vadem::ui {

inline constexpr const char* kUsage =
    "usage: vadem [--help | --version]\n"
    "Vadem, a reference of the national drug register for pharmacists.\n"
    "Reads the register from the folder 'data' in the working directory (ten files:\n"
    "GX TX PX RX PakX COLX LicTypeX ID UT CX); 'vadem-data' writes them from a CSV.\n"
    "Exit status: 0 closed normally, 1 the register could not be read, 2 bad usage.\n";

}  // namespace vadem::ui
