// Which register the program shows at start, and what it says about it: the bundled
// sample marked wherever it is read from, a register of the user's never; an installed
// program's first start offers the sample and the data tool's command instead of refusing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/DrugTable.h"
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
    // A search writes over the status line; the mark on the banner stays.
    program.mainWindow().Command7->userClick();
    program.mainWindow().Text1->userType("am");
    EXPECT_NE(program.mainWindow().LLLStatus->caption(), ui::FormVadem717::kSampleStatus);
    EXPECT_TRUE(program.mainWindow().LblSample->visible());
}

TEST_F(StartPlaces, ARegisterOfTheUsersIsNeverMarked) {
    ASSERT_TRUE(program.start(ownRegister()).ok());
    EXPECT_FALSE(program.showingSample());
    EXPECT_TRUE(program.mainWindow().caption().starts_with("VADEM 12.01"));
    EXPECT_EQ(program.mainWindow().LLLStatus->caption(), "");
    EXPECT_FALSE(program.mainWindow().LblSample->visible());
}

// Three ways out of a first start: choose the file received (the window opens with no
// register and asks for it), open the sample, or close. Without a sample, two.
TEST_F(StartPlaces, AFirstStartOffersTheFileTheSampleOrClosing) {
    using Answer = platform::Services::Answer;
    enum class Shows { File, Sample, Nothing };
    struct Case {
        bool withSample;
        Answer answer;  // with a sample: askYesNoCancel; without: askYesNo (Yes or not)
        Shows shows;
    };
    for (const Case c :
         {Case{true, Answer::Yes, Shows::File}, Case{true, Answer::No, Shows::Sample},
          Case{true, Answer::Cancel, Shows::Nothing}, Case{false, Answer::Yes, Shows::File},
          Case{false, Answer::No, Shows::Nothing}}) {
        SCOPED_TRACE(std::to_string(c.withSample) + std::to_string(static_cast<int>(c.answer)));
        platform::RecordingServices s;
        s.answer3 = c.answer;
        s.answerYes = c.answer == Answer::Yes;
        ui::Program p(s);
        p.setFirstStart(dir / "home", kCommand, c.withSample ? kSample : fs::path());
        EXPECT_EQ(p.start(dir / "home").ok(), c.shows != Shows::Nothing);
        // One box: the offer, never the missing-register message besides it.
        ASSERT_EQ(s.messages.size(), 1u);
        EXPECT_EQ(s.messages[0], ui::Program::firstStartMessage(kCommand, c.withSample));
        EXPECT_NE(s.messages[0].find(kCommand), std::string::npos);
        EXPECT_NE(s.messages[0].find("There is no drug register on this computer yet."),
                  std::string::npos);
        EXPECT_NE(s.messages[0].find("Yes: choose the register file you received"),
                  std::string::npos);
        EXPECT_EQ(s.messages[0].find("No: open the sample") != std::string::npos, c.withSample);
        EXPECT_EQ(p.takeOpenFileAtStart(), c.shows == Shows::File);
        if (c.shows == Shows::Sample) {
            EXPECT_TRUE(p.showingSample());
            EXPECT_TRUE(p.mainWindow().caption().starts_with("SAMPLE"));
        }
        if (c.shows == Shows::File) {
            EXPECT_FALSE(p.showingSample());
            EXPECT_EQ(p.table().cell(Column::TX, 1), "");
            EXPECT_NE(p.mainWindow().LLLStatus->caption().find("No drug register yet"),
                      std::string::npos);
            EXPECT_EQ(p.registerFolder(), dir / "home");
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
