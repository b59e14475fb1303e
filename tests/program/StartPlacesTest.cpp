// Which register the program shows at start, and what it says about it: the bundled
// sample marked wherever it is read from, a register of the user's never; an installed
// program's first start offers the sample and the data tool's command instead of refusing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/RecordFile.h"
#include "platform/RecordingServices.h"
#include "support/Scratch.h"
#include "ui/program/Program.h"

namespace vadem::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSample = fs::path(VADEM_BIN_DIR).parent_path() / "data";
constexpr const char* kCommand = "\"/opt/vadem/vadem-data\" import register.csv \"/srv/home\"";

class StartPlaces : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        dir = scratch;
    }

    // A register of the user's: two products of their own.
    fs::path ownRegister() {
        const fs::path own = dir / "own";
        fs::create_directories(own);
        for (const char* name :
             {"GX", "TX", "PX", "RX", "PakX", "COLX", "LicTypeX", "ID", "UT", "CX"}) {
            const std::string bytes = record_file::encode({std::string(name) + "-1"}) +
                                      record_file::encode({std::string(name) + "-2"});
            std::ofstream(own / name, std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        return own;
    }

    fs::path dir;
    platform::RecordingServices services;
    ui::Program program{services};
};

TEST_F(StartPlaces, TheSampleIsMarkedInTheTitleAndTheStatusLine) {
    ASSERT_TRUE(program.start(kSample).ok());
    EXPECT_TRUE(program.showingSample());
    const std::string& title = program.mainWindow().caption();
    EXPECT_TRUE(title.starts_with("SAMPLE")) << title;
    EXPECT_NE(title.find("وهمية"), std::string::npos) << "the Arabic says it too";
    EXPECT_NE(title.find("invented"), std::string::npos);
    EXPECT_NE(title.find("VADEM 12.01"), std::string::npos) << "the designed title follows";
    EXPECT_EQ(program.mainWindow().LLLStatus->caption(), ui::FormVadem717::kSampleStatus);
}

TEST_F(StartPlaces, ARegisterOfTheUsersIsNeverMarked) {
    ASSERT_TRUE(program.start(ownRegister()).ok());
    EXPECT_FALSE(program.showingSample());
    EXPECT_TRUE(program.mainWindow().caption().starts_with("VADEM 12.01"));
    EXPECT_EQ(program.mainWindow().LLLStatus->caption(), "");
}

TEST_F(StartPlaces, AFirstStartOffersTheSampleAndTheCommand) {
    struct Case {
        bool withSample;
        bool yes;
        bool starts;
    };
    for (const Case c :
         {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(std::to_string(c.withSample) + std::to_string(c.yes));
        platform::RecordingServices s;
        s.answerYes = c.yes;
        ui::Program p(s);
        p.setFirstStart(dir / "home", kCommand, c.withSample ? kSample : fs::path());
        EXPECT_EQ(p.start(dir / "home").ok(), c.starts);
        // One box: the offer, never the missing-register message besides it.
        ASSERT_EQ(s.messages.size(), 1u);
        EXPECT_EQ(s.messages[0], ui::Program::firstStartMessage(kCommand, c.withSample));
        EXPECT_NE(s.messages[0].find(kCommand), std::string::npos);
        EXPECT_NE(s.messages[0].find("There is no drug register on this computer yet."),
                  std::string::npos);
        EXPECT_EQ(s.messages[0].find("Open the sample") != std::string::npos, c.withSample);
        if (c.starts) {
            EXPECT_TRUE(p.showingSample());
            EXPECT_TRUE(p.mainWindow().caption().starts_with("SAMPLE"));
        }
    }
}

TEST_F(StartPlaces, AHomeThatIsThereButDamagedIsReportedAsToday) {
    const fs::path home = ownRegister();
    fs::remove(home / "TX");
    services.answerYes = true;
    program.setFirstStart(home, kCommand, kSample);
    EXPECT_FALSE(program.start(home).ok());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].find("could not be loaded"), std::string::npos);
    EXPECT_NE(services.messages[0].find("TX: missing"), std::string::npos);
    EXPECT_NE(services.messages[0].find("vadem-data check"), std::string::npos)
        << "a folder that is there: the data tool tells more";
}

}  // namespace
}  // namespace vadem::testing
