#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace vadem::testing {

// A new, empty folder under the system's temporary folder, named `prefix` and a random
// number; empty when none could be made. The caller removes it.
inline std::filesystem::path makeScratchFolder(const std::string& prefix) {
    namespace fs = std::filesystem;
    std::random_device rd;
    for (int i = 0; i < 100; ++i) {
        fs::path p = fs::temp_directory_path() / (prefix + std::to_string(rd()));
        std::error_code ec;
        if (fs::create_directory(p, ec)) return p;
    }
    return {};
}

// A fixture with a new, empty folder of its own per test, removed after it. A new name each
// time, so that suites run side by side (or a test left behind by a killed run) never meet.
// A fixture deriving from it that has its own SetUp calls this one first and returns when it
// failed (HasFatalFailure()).
class ScratchTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = makeScratchFolder("vadem-test-");
        ASSERT_FALSE(scratch.empty()) << "no scratch folder could be made";
    }
    void TearDown() override {
        std::error_code ec;
        if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
    }

    std::filesystem::path scratch;
};

}  // namespace vadem::testing
