// Updating the register from the program, from the confirmed file to the new register
// searchable (written with the previous one kept, read again, the search index built),
// beside a plain `vadem-data import` of the same file, the two taking turns in the same run
// (the disk's flushes make most of both and vary the most): the goal is at most 1.5 times
// the import. The file is the real published register converted into the
// register's columns (../shared/real-registers/sa/register.csv beside the project) when it
// is there, else the sample's CSV; VADEM_BENCH_UPDATE_CSV names another.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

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

double nowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int turns = argc > 1 ? std::atoi(argv[1]) : 21;
    const fs::path file = updateFile();
    const fs::path importDir = scratch("import");
    const fs::path programDir = scratch("program");
    vadem::platform::RecordingServices services;
    vadem::ui::Program program(services);
    if (!program.start(programDir)) {
        std::fprintf(stderr, "bench_update: the program did not start\n");
        return 1;
    }
    program.mainWindow().prepareSearches();
    std::vector<double> imports, updates;
    for (int i = 0; i < turns; ++i) {
        std::ostringstream out, err;
        double start = nowMs();
        if (vadem::data::runDataTool({"import", file.string(), importDir.string()}, out, err) !=
            0) {
            std::fprintf(stderr, "bench_update: import failed: %s\n", err.str().c_str());
            return 1;
        }
        imports.push_back(nowMs() - start);
        // The preview: read and compared while the pharmacist looks at it, not timed.
        program.takeRegisterFile(file);
        if (!program.updateWindow()) {
            std::fprintf(stderr, "bench_update: the program refused the file\n");
            return 1;
        }
        start = nowMs();
        program.confirmUpdate();
        program.mainWindow().prepareSearches();
        updates.push_back(nowMs() - start);
    }
    fs::remove_all(importDir.parent_path());
    fs::remove_all(programDir.parent_path());
    const double ratio = median(updates) / median(imports);
    std::printf("file: %s; medians of %d turns each, taken in turns\n",
                file.filename().string().c_str(), turns);
    std::printf("plain vadem-data import            %7.1f ms (min %.1f, max %.1f)\n",
                median(imports), *std::min_element(imports.begin(), imports.end()),
                *std::max_element(imports.begin(), imports.end()));
    std::printf("update from the program            %7.1f ms (min %.1f, max %.1f)\n",
                median(updates), *std::min_element(updates.begin(), updates.end()),
                *std::max_element(updates.begin(), updates.end()));
    std::printf("ratio of the medians: %.2fx (goal <= 1.5x): %s\n", ratio,
                ratio <= 1.5 ? "met" : "NOT met");
    return 0;
}
