#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataTool.h"
#include "support/ChildProcess.h"
#include "support/Scratch.h"

namespace vadem::testing {

namespace fs = std::filesystem;

inline std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

inline void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Every file under `root` with its bytes, and every folder: what "untouched" compares. A
// failed comparison prints names, sizes and a digest, not megabytes of records.
struct Snapshot {
    std::map<std::string, std::string> entries;
    bool operator==(const Snapshot&) const = default;
    void erase(const std::string& name) { entries.erase(name); }
    friend void PrintTo(const Snapshot& s, std::ostream* os) {
        *os << "{";
        for (const auto& [name, bytes] : s.entries) {
            *os << "\n  " << name << ": ";
            if (bytes == "<folder>") {
                *os << bytes;
            } else {
                *os << bytes.size() << " bytes, digest " << std::hash<std::string>{}(bytes);
            }
        }
        *os << "\n}";
    }
};

inline Snapshot snapshot(const fs::path& root) {
    Snapshot out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        std::string rel = fs::relative(e.path(), root).string();
        out.entries[rel] = e.is_directory() && !e.is_symlink() ? std::string("<folder>")
                           : e.is_symlink()
                               ? "<link to " + fs::read_symlink(e.path()).string() + ">"
                           : e.is_regular_file() ? readBytes(e.path())
                                                 : std::string("<special>");
    }
    return out;
}

// The data tool run in-process: its exit status and what it printed.
struct ToolRun {
    int status;
    std::string out, err;
};

inline ToolRun runTool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = data::runDataTool(args, out, err);
    return {status, out.str(), err.str()};
}

// The data tool run in a child process (see runInChild), killed after `seconds`.
inline ChildRun runToolInChild(const fs::path& scratch, const std::vector<std::string>& args,
                               int seconds = 20) {
    return runInChild(
        scratch,
        [&] {
            ToolRun r = runTool(args);
            return ChildResult{r.status, r.out, r.err};
        },
        seconds);
}

// Names in `folder`, sorted.
inline std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The same without what an import keeps beside a register "data" on purpose: the register it
// replaced ("data.previous") and where each came from (".data.origins"). What is left is
// what no import should leave.
inline std::vector<std::string> leftIn(const fs::path& folder) {
    std::vector<std::string> names = namesIn(folder);
    std::erase_if(
        names, [](const std::string& n) { return n == "data.previous" || n == ".data.origins"; });
    return names;
}

// A scratch folder per test, removed afterwards, called `root` here.
class TempFolderTest : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        root = scratch;
    }

    fs::path root;
};

}  // namespace vadem::testing
