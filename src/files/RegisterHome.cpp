#include "files/RegisterHome.h"

#include <system_error>

#include "base/Paths.h"
#include "files/Files.h"
#include "files/RegisterHomeSystem.h"

namespace vadem::files {
namespace fs = std::filesystem;

namespace {

// The register's ten files, as this layer names them (it lies below the catalogue, which
// names the columns they hold).
constexpr const char* kRegisterFiles[] = {"GX",   "TX",       "PX", "RX", "PakX",
                                          "COLX", "LicTypeX", "ID", "UT", "CX"};

bool isFolder(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

bool present(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace

RegisterPlaces registerPlaces() {
    RegisterPlaces places;
    places.working = "data";
    places.program = system::programFolder();
    if (!places.program.empty()) {
        if (system::keepsDataBesideProgram()) places.besideProgram = places.program / "data";
        const fs::path sample = system::sampleFolder(places.program);
        if (isFolder(sample)) places.sample = sample;
    }
    // Only where it was installed: the installer or package made the home's folder.
    const fs::path installed = system::installedFolder();
    if (isFolder(installed)) places.installed = installed / "data";
    return places;
}

bool holdsNoRegister(const fs::path& dir) {
    for (const char* name : kRegisterFiles) {
        if (present(dir / name)) return false;
    }
    // Moved aside by an import killed between its renames: recovered, not a first start.
    return !survivingFolder(dir).has_value();
}

RegisterChoice chooseRegister(const RegisterPlaces& places) {
    if (present(places.working)) return {places.working, false};
    if (present(places.besideProgram)) return {places.besideProgram, false};
    if (!places.installed.empty()) return {places.installed, holdsNoRegister(places.installed)};
    // The portable program's own folder, which does not depend on where it was started.
    if (!places.besideProgram.empty()) {
        return {places.besideProgram, holdsNoRegister(places.besideProgram)};
    }
    return {places.working, false};
}

std::string registerStamp(const fs::path& dir) {
    std::string stamp;
    for (const char* name : kRegisterFiles) {
        std::error_code ec;
        const auto size = fs::file_size(dir / name, ec);
        if (ec) return {};
        const auto time = fs::last_write_time(dir / name, ec);
        if (ec) return {};
        stamp += std::to_string(size) + ":" + std::to_string(time.time_since_epoch().count()) + ";";
    }
    return stamp;
}

bool registerSettled(const fs::path& dir, std::chrono::milliseconds quiet) {
    const auto now = fs::file_time_type::clock::now();
    for (const char* name : kRegisterFiles) {
        std::error_code ec;
        const auto time = fs::last_write_time(dir / name, ec);
        if (ec) return false;
        // A time ahead of the clock (a copy from a computer whose clock is ahead) counts as
        // settled: waiting for it could take for ever.
        if (time <= now && now - time < quiet) return false;
    }
    return true;
}

fs::path defaultToolRegister(const RegisterPlaces& places) {
    if (present(places.besideProgram)) return places.besideProgram;
    if (!places.installed.empty()) return places.installed;
    return places.working;
}

std::string importCommand(const RegisterPlaces& places, const fs::path& dir) {
#ifdef _WIN32
    const fs::path tool = places.program / "vadem-data.exe";
#else
    const fs::path tool = places.program / "vadem-data";
#endif
    std::error_code ec;
    const fs::path where = fs::absolute(dir, ec);
    // --clean --cut: a published list as the authority publishes it carries blemishes the
    // import refuses without them (trailing tabs, letters Windows-1256 lacks, long cells);
    // it lists every cell they change.
    return "\"" + pathToUtf8(tool) + "\" import --clean --cut register.csv \"" +
           pathToUtf8(ec ? dir : where) + "\"";
}

}  // namespace vadem::files
