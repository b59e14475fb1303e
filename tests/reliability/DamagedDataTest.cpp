// Start-up on damaged registers: every file missing, empty, cut inside a record, with
// length fields of 127 and 65535, and replaced by random bytes. A file that cannot be
// read stops the program with one clear message (exit status 1); every other damage
// reads as decided — rows past a short file empty, no cell longer than a record can
// carry — and the window works on it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "catalogue/DrugTableLoader.h"
#include "catalogue/RecordFile.h"
#include "platform/RecordingServices.h"
#include "support/ChildProcess.h"
#include "support/Scratch.h"
#include "ui/program/Program.h"

namespace vadem::testing {
namespace {

namespace fs = std::filesystem;

std::string record(const std::string& cp1256Text) {
    return record_file::encode({cp1256Text});
}

class DamagedDataTest : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        if (HasFatalFailure()) return;
        dir = scratch;
        fs::create_directories(dir / "data");
        // Three products in every column.
        for (Column c : kAllColumns) {
            std::string name(columnName(c));
            write(name, record(name + "-one") + record(name + "-two") + record(name + "-three"));
        }
    }

    void write(const std::string& file, const std::string& bytes) {
        std::ofstream(dir / "data" / file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path dir;
};

TEST_F(DamagedDataTest, AnUnreadableFileStopsWithOneMessageNamingIt) {
    for (Column c : kAllColumns) {
        std::string name(columnName(c));
        SetUp();
        fs::remove(dir / "data" / name);
        platform::RecordingServices services;
        ui::Program program(services);
        EXPECT_FALSE(program.start(dir / "data")) << name;
        ASSERT_EQ(services.messages.size(), 1u) << name;
        const std::string& msg = services.messages[0];
        EXPECT_NE(msg.find((fs::path("data") / name).string() + ": missing"), std::string::npos)
            << msg;
        EXPECT_NE(msg.find((dir / "data").string()), std::string::npos) << msg;
        EXPECT_NE(msg.find("تعذر"), std::string::npos) << "the message is Arabic and English";
    }
    // A folder where a file should be, and no folder at all.
    SetUp();
    fs::remove(dir / "data" / "PX");
    fs::create_directory(dir / "data" / "PX");
    platform::RecordingServices services;
    ui::Program program(services);
    EXPECT_FALSE(program.start(dir / "data"));
    EXPECT_NE(services.messages.at(0).find((fs::path("data") / "PX").string() + ": unreadable"),
              std::string::npos);
    platform::RecordingServices none;
    ui::Program nothing(none);
    EXPECT_FALSE(nothing.start(dir / "no-such-folder"));
    // The lines name the folder as it was given, whatever its name.
    EXPECT_NE(none.messages.at(0).find((dir / "no-such-folder" / "GX").string() + ": missing"),
              std::string::npos)
        << none.messages.at(0);
}

// The program reads its register on a thread of its own while its windows are made: what
// it then starts with, and what it says when it cannot, is what reading in place gives.
TEST_F(DamagedDataTest, AReadAheadRegisterStartsTheProgramAsReadingInPlaceDoes) {
    for (bool damaged : {false, true}) {
        if (damaged) fs::remove(dir / "data" / "TX");
        platform::RecordingServices inPlace, ahead;
        ui::Program direct(inPlace), early(ahead);
        ui::RegisterReading reading(dir / "data");
        EXPECT_EQ(direct.start(dir / "data").ok(), !damaged);
        EXPECT_EQ(early.start(reading).ok(), !damaged);
        EXPECT_EQ(ahead.messages, inPlace.messages);
        for (Column c : kAllColumns) {
            for (int row = 1; row <= 4; ++row)
                EXPECT_EQ(early.table().cell(c, row), direct.table().cell(c, row));
        }
        DrugTable again;
        std::string stamp;
        EXPECT_FALSE(reading.take(again, stamp)) << "a reading is taken once";
    }
}

// Issue 20, point 2: an import interrupted between its two renames left no data folder but
// the old register beside it; the message says exactly where it is (in the words the data
// tool uses too), and changes nothing.
TEST_F(DamagedDataTest, AMissingFolderWithARegisterBesideItSaysWhereItIs) {
    const fs::path aside = dir / ".data.import-4242-17.old";
    fs::rename(dir / "data", aside);
    platform::RecordingServices services;
    ui::Program program(services);
    EXPECT_FALSE(program.start(dir / "data"));
    ASSERT_EQ(services.messages.size(), 1u);
    const std::string& msg = services.messages[0];
    EXPECT_NE(msg.find(survivingRegisterNote(dir / "data", aside)), std::string::npos) << msg;
    EXPECT_NE(msg.find(aside.string()), std::string::npos) << msg;
    EXPECT_TRUE(fs::exists(aside / "GX"));
    EXPECT_FALSE(fs::exists(dir / "data"));
    // Without such a folder, no such words.
    fs::rename(aside, dir / "elsewhere");
    platform::RecordingServices plain;
    ui::Program again(plain);
    EXPECT_FALSE(again.start(dir / "data"));
    EXPECT_EQ(plain.messages.at(0).find(".import-"), std::string::npos) << plain.messages.at(0);
}

#ifndef _WIN32  // no FIFOs there
// Point 8: a FIFO in place of a data file stops the start-up with a message, at once.
TEST_F(DamagedDataTest, AFifoInPlaceOfAFileIsNamedWithoutWaiting) {
    fs::remove(dir / "data" / "RX");
    ASSERT_EQ(::mkfifo((dir / "data" / "RX").c_str(), 0600), 0);
    ChildRun r = runInChild(
        dir,
        [&] {
            platform::RecordingServices services;
            ui::Program program(services);
            bool started = program.start(dir / "data").ok();
            return ChildResult{started ? 0 : 1, "",
                               services.messages.empty() ? "" : services.messages[0]};
        },
        5);
    ASSERT_TRUE(r.finished) << "the start-up waits on the FIFO";
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("data/RX: unreadable (not a regular file)"), std::string::npos) << r.err;
}
#endif

TEST_F(DamagedDataTest, ReadableDamageLoadsAsDecided) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> rows;  // expected cells of rows 1..3 (decoded)
    };
    std::string cut = record("abcdef").substr(0, 5);  // length 6, only 3 text bytes present
    std::string len127 = std::string("\x7f\x00", 2) + std::string(126, 'x');
    std::string len65535 = std::string("\xff\xff", 2) + std::string(126, 'y');
    const Case cases[] = {
        {"empty", "", {"", "", ""}},
        {"cut inside a record", record("one") + cut, {"one", "abc", ""}},
        {"cut inside the length field", record("one") + "\x05", {"one", "", ""}},
        {"length 127", len127 + record("two"), {std::string(126, 'x'), "two", ""}},
        {"length 65535", len65535, {std::string(126, 'y'), "", ""}},
        {"Arabic bytes", record("\xc7\xe1\xe3"), {"الم", "", ""}},
    };
    for (const Case& c : cases) {
        SetUp();
        write("TX", c.bytes);
        platform::RecordingServices services;
        ui::Program program(services);
        ASSERT_TRUE(program.start(dir / "data")) << c.what;
        EXPECT_TRUE(services.messages.empty()) << c.what;
        for (int r = 1; r <= 3; ++r) {
            EXPECT_EQ(program.table().cell(Column::TX, r), c.rows[static_cast<std::size_t>(r - 1)])
                << c.what << " row " << r;
        }
        EXPECT_EQ(program.table().cell(Column::GX, 2), "GX-two") << c.what;
        // The window works on what was read.
        auto& w = program.mainWindow();
        w.Combo1->userPick(1);  // All Drugs
        EXPECT_EQ(w.LLLStatus->caption().rfind("All Drug Registered", 0), 0u) << c.what;
    }
}

TEST_F(DamagedDataTest, RandomBytesNeverCrashAndNeverOverrunARecord) {
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        SetUp();
        for (Column c : kAllColumns) {
            std::string bytes(static_cast<std::size_t>(rng() % 5000), '\0');
            for (char& b : bytes)
                b = static_cast<char>(rng());
            write(std::string(columnName(c)), bytes);
        }
        platform::RecordingServices services;
        ui::Program program(services);
        ASSERT_TRUE(program.start(dir / "data"));
        for (Column c : kAllColumns) {
            for (int r = 1; r <= 60; ++r) {
                // 126 bytes at most, each at most three UTF-8 bytes once decoded.
                ASSERT_LE(program.table().cell(c, r).size(), 126u * 3);
            }
            ASSERT_TRUE(program.table().cell(c, 41).empty());  // past 5000 bytes
        }
        auto& w = program.mainWindow();
        w.Text1->userType("ab");
        w.Text2->userType("a");
        w.Text7->userType("1");
        w.ComboYear->userPick(5);
    }
}

}  // namespace
}  // namespace vadem::testing
