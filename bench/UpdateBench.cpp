// Updating the register from the program, from the confirmed file to the new register
// searchable (written with the previous one kept, read again, the search index built),
// beside a plain `vadem-data import` of the same file in the same run: the goal is at most
// 1.5 times the import. The file is the real published register converted into the
// register's columns (../shared/real-registers/sa/register.csv beside the project) when it
// is there, else the sample's CSV; VADEM_BENCH_UPDATE_CSV names another.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "data/DataTool.h"
#include "platform/RecordingServices.h"
#include "ui/program/Program.h"

namespace {

namespace fs = std::filesystem;

fs::path updateFile() {
    if (const char* env = std::getenv("VADEM_BENCH_UPDATE_CSV")) return env;
    const fs::path real =
        fs::path(VADEM_SOURCE_DIR) / ".." / "shared" / "real-registers" / "sa" / "register.csv";
    if (fs::exists(real)) return real;
    return fs::path(VADEM_SOURCE_DIR) / "resources" / "sample-register.csv";
}

// A register folder of its own, starting as the sample.
fs::path scratch(const std::string& name) {
    const fs::path root = fs::temp_directory_path() / ("vadem-bench-update-" + name);
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(VADEM_DEFAULT_DATA, root / "data");
    return root / "data";
}

void PlainImport(benchmark::State& state) {
    const fs::path dir = scratch("import");
    const std::string file = updateFile().string();
    for (auto _ : state) {
        std::ostringstream out, err;
        if (vadem::data::runDataTool({"import", file, dir.string()}, out, err) != 0)
            throw std::runtime_error("import failed: " + err.str());
    }
    state.SetLabel(updateFile().filename().string());
    fs::remove_all(dir.parent_path());
}

void UpdateFromTheProgram(benchmark::State& state) {
    const fs::path dir = scratch("program");
    vadem::platform::RecordingServices services;
    vadem::ui::Program program(services);
    if (!program.start(dir)) throw std::runtime_error("the program did not start");
    program.mainWindow().prepareSearches();
    for (auto _ : state) {
        state.PauseTiming();
        // The preview: read and compared while the pharmacist looks at it.
        program.takeRegisterFile(updateFile());
        if (!program.updateWindow()) throw std::runtime_error("the file was refused");
        state.ResumeTiming();
        program.confirmUpdate();
        program.mainWindow().prepareSearches();
    }
    state.SetLabel(updateFile().filename().string());
    fs::remove_all(dir.parent_path());
}

}  // namespace

BENCHMARK(PlainImport)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(UpdateFromTheProgram)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();
