#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/RegisterHome.h"
#include "support/Scratch.h"

namespace vadem::files {
namespace {
namespace fs = std::filesystem;

class RegisterHome : public vadem::testing::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        if (HasFatalFailure()) return;
        root_ = scratch;
        fs::create_directories(root_ / "cwd");
        fs::create_directories(root_ / "program");
        fs::create_directories(root_ / "shared");
        places_.program = root_ / "program";
        places_.working = root_ / "cwd" / "data";
        places_.besideProgram = root_ / "program" / "data";
        places_.installed = root_ / "shared" / "data";
    }

    fs::path root_;
    RegisterPlaces places_;
};

TEST_F(RegisterHome, AUsersFolderWinsThenTheProgramsThenTheInstalledHome) {
    // Nothing anywhere: the installed program's first start.
    RegisterChoice c = chooseRegister(places_);
    EXPECT_EQ(c.dir, places_.installed);
    EXPECT_TRUE(c.firstStart);

    // The installer may make the home empty, for its access rights: still a first start.
    fs::create_directories(places_.installed);
    EXPECT_TRUE(chooseRegister(places_).firstStart);
    std::ofstream(places_.installed / "TX") << "x";
    c = chooseRegister(places_);
    EXPECT_EQ(c.dir, places_.installed);
    EXPECT_FALSE(c.firstStart) << "a home with a damaged register is reported as today";

    fs::create_directories(places_.besideProgram);
    EXPECT_EQ(chooseRegister(places_).dir, places_.besideProgram);

    // Even an empty data folder in the working folder is the user's choice, as designed.
    fs::create_directories(places_.working);
    c = chooseRegister(places_);
    EXPECT_EQ(c.dir, places_.working);
    EXPECT_FALSE(c.firstStart);
}

TEST_F(RegisterHome, AnInterruptedImportInTheHomeIsNoFirstStart) {
    // The old register moved aside, the home missing: recovery's case, not a sample offer.
    fs::create_directories(root_ / "shared" / ".data.import-77-1.old");
    for (const char* name : {"GX", "TX", "PX", "RX", "PakX", "COLX", "LicTypeX", "ID", "UT", "CX"})
        std::ofstream(root_ / "shared" / ".data.import-77-1.old" / name) << "x";
    const RegisterChoice c = chooseRegister(places_);
    EXPECT_EQ(c.dir, places_.installed);
    EXPECT_FALSE(c.firstStart);
}

TEST_F(RegisterHome, WithoutAnInstalledHomeThePortableFolderIsTheHome) {
    places_.installed.clear();
    RegisterChoice c = chooseRegister(places_);
    EXPECT_EQ(c.dir, places_.besideProgram);
    EXPECT_TRUE(c.firstStart);
    places_.besideProgram.clear();  // Linux: the designed working folder, as today
    c = chooseRegister(places_);
    EXPECT_EQ(c.dir, places_.working);
    EXPECT_FALSE(c.firstStart);
}

TEST_F(RegisterHome, TheToolWorksOnTheRegisterTheProgramBesideItReads) {
    // A data folder where the command is typed is not the installed program's register.
    fs::create_directories(places_.working);
    EXPECT_EQ(defaultToolRegister(places_), places_.installed);
    fs::create_directories(places_.besideProgram);
    EXPECT_EQ(defaultToolRegister(places_), places_.besideProgram);
    places_.besideProgram.clear();
    places_.installed.clear();
    EXPECT_EQ(defaultToolRegister(places_), places_.working);
}

TEST_F(RegisterHome, TheImportCommandNamesTheToolAndTheFolderInFull) {
    const std::string command = importCommand(places_, places_.installed);
#ifdef _WIN32
    const fs::path tool = places_.program / "vadem-data.exe";
#else
    const fs::path tool = places_.program / "vadem-data";
#endif
    EXPECT_EQ(command, "\"" + tool.string() + "\" import --clean --cut register.csv \"" +
                           places_.installed.string() + "\"");
}

}  // namespace
}  // namespace vadem::files
