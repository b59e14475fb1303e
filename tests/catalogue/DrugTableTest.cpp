/*
 * Tests loading the drug register: ten column files in a data folder, each a series of 128-byte
 * records. A record holds a two-byte little-endian length and the text, decoded from Windows-1256
 * into a DrugTable column of kRowCount rows. The tests cover record reading and truncation, the
 * 13000-row cap, per-file error messages for missing or irregular files, and bounded memory on a
 * huge file. They also cover not blocking on a FIFO, trade-name lookup, memory held across
 * reloads, and copies and moves of a table. Loading tests run in a scratch folder with an Arabic
 * name so paths must survive as Unicode.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>

#include "base/Paths.h"
#include "catalogue/DrugTable.h"
#include "catalogue/DrugTableLoader.h"
#include "support/ChildProcess.h"
#include "support/Scratch.h"

namespace vadem {
namespace {

namespace fs = std::filesystem;

class DataFolder : public testing::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        // A failed scratch setup leaves nothing to build on.
        if (HasFatalFailure()) return;
        // Under a folder with an Arabic name: paths are Unicode on every platform.
        root_ = scratch / pathFromUtf8("صيدلية الشفاء");
        fs::create_directory(root_);
        dir_ = root_ / "data";
        fs::create_directory(dir_);
        // Every column file starts empty, so a test only writes the file it is about.
        for (Column c : kAllColumns)
            write(std::string(columnName(c)), "");
    }

    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    // The length goes low byte first: 5 gives the bytes 05 00, 300 gives 2C 01.
    static std::string record(unsigned length, const std::string& text) {
        std::string r;
        r += static_cast<char>(length & 0xFF);
        r += static_cast<char>(length >> 8);
        r += text;
        // Padding to 128 also cuts text longer than 126 bytes, the space left after the length.
        r.resize(128, '#');  // filler the loader must not read
        return r;
    }

    fs::path root_, dir_;
    DrugTable table_;
};

TEST_F(DataFolder, RecordsReadAsTheirLengthFieldsSay) {
    const std::string a126(126, 'a');
    struct Case {
        const char* what;
        std::string file;
        int row;
        std::string expected;
    };
    // A length above 126 reads only the record's 126 text bytes. A record cut short gives its text
    // up to the end of the file, so six bytes give two length bytes and "0123". A lone length byte
    // gives an empty row.
    const Case cases[] = {
        {"length 0", record(0, "ignored"), 1, ""},
        {"length 5, filler after", record(5, "Alpha-rest"), 1, "Alpha"},
        {"length 126 fills the record", record(126, a126), 1, a126},
        {"length 127 is cut to 126", record(127, a126), 1, a126},
        {"length 65535 is cut to 126", record(65535, a126), 1, a126},
        {"second record", record(1, "x") + record(3, "two"), 2, "two"},
        {"short file: rows past the end", record(3, "one"), 2, ""},
        {"short file: the last row", record(3, "one"), kRowCount, ""},
        {"partial record: text as far as the file goes",
         record(3, "one") + record(10, "0123456789").substr(0, 6), 2, "0123"},
        {"partial length field", record(3, "one") + std::string(1, '\x05'), 2, ""},
        {"empty file", "", 1, ""},
    };
    for (const auto& c : cases) {
        write("TX", c.file);
        // A fresh table for each case, so no row carries over from the one before.
        DrugTable t;
        ASSERT_TRUE(loadDrugTable(dir_, t).ok()) << c.what;
        EXPECT_EQ(t.cell(Column::TX, c.row), c.expected) << c.what;
    }
}

TEST_F(DataFolder, OnlyThe13000RecordsAreRead) {
    std::string bytes;
    // Two records more than the table holds; row kRowCount must still read its own record.
    for (int r = 1; r <= kRowCount + 2; ++r) {
        std::string text = "r" + std::to_string(r);
        bytes += record(static_cast<unsigned>(text.size()), text);
    }
    write("GX", bytes);
    ASSERT_TRUE(loadDrugTable(dir_, table_).ok());
    EXPECT_EQ(table_.cell(Column::GX, 1), "r1");
    EXPECT_EQ(table_.cell(Column::GX, kRowCount), "r13000");
}

TEST_F(DataFolder, EachFileFillsItsOwnColumnDecodedFromWindows1256) {
    for (Column c : kAllColumns) {
        std::string name(columnName(c));
        // Row 1 of each file is "-" and row 2 the file's own name, so a column filled from the
        // wrong file shows.
        write(name, record(1, "-") + record(static_cast<unsigned>(name.size()), name));
    }
    // CX row 2 holds Windows-1256 bytes that must come out as the UTF-8 expected below.
    write("CX", record(0, "") + record(4, "\xCF\xE1\xED\xE1"));
    ASSERT_TRUE(loadDrugTable(dir_, table_).ok());
    for (Column c : kAllColumns) {
        if (c == Column::CX) continue;
        EXPECT_EQ(table_.cell(c, 2), columnName(c));
    }
    EXPECT_EQ(table_.cell(Column::CX, 2), "دليل");
}

TEST_F(DataFolder, MissingAndUnreadableFilesAreEachNamed) {
    fs::remove(dir_ / "PX");
    fs::remove(dir_ / "CX");
    // A folder in a file's place counts as unreadable, not as missing.
    fs::create_directory(dir_ / "CX");  // a folder where a file should be
    fs::remove(dir_ / "UT");
#ifndef _WIN32
    write("elsewhere", "");
    // The link points at a regular file in the same folder and is still refused.
    fs::create_symlink(dir_ / "elsewhere", dir_ / "UT");  // a link: not part of the folder
    const std::string ut = "unreadable (a symbolic link, not a regular file)";
#else
    const std::string ut = "missing";  // a link needs an administrator, and Wine cannot
#endif
    auto r = loadDrugTable(dir_, table_);
    ASSERT_FALSE(r.ok());
    // One line per file, the folder as it was given.
    EXPECT_EQ(r.error().message, (dir_ / "PX").string() + ": missing\n" + (dir_ / "UT").string() +
                                     ": " + ut + "\n" + (dir_ / "CX").string() +
                                     ": unreadable (not a regular file)\n");
    // A relative folder (none where the temporary folder is on another drive).
    const fs::path rel = fs::relative(dir_, fs::current_path());
    // fs::relative gives an empty path when no relative path exists, and the check is skipped.
    if (rel.empty()) return;
    auto relative = loadDrugTable(rel, table_);
    ASSERT_FALSE(relative.ok());
    // Position 0 means the message starts with the relative path, so it was not made absolute.
    EXPECT_EQ(relative.error().message.find((rel / "PX").string() + ": missing\n"), 0u)
        << relative.error().message;
}

TEST_F(DataFolder, AMissingFolderNamesAllTenFiles) {
    const fs::path nowhere = root_ / "no-such-folder";
    auto r = loadDrugTable(nowhere, table_);
    ASSERT_FALSE(r.ok());
    std::string expected;
    // With no folder at all, each file gets its own "missing" line, in kAllColumns order.
    for (Column c : kAllColumns)
        expected += (nowhere / std::string(columnName(c))).string() + ": missing\n";
    EXPECT_EQ(r.error().message, expected);
}

// Issue 20, points 7 and 8: never more of a file than 13000 records, never a wait on a
// FIFO.
TEST_F(DataFolder, AHugeFileIsReadOnlyAsFarAs13000RecordsAndAFifoNotAtAll) {
    // One real record, then the file is stretched to 1 GiB, the rest reading as zero bytes.
    write("GX", record(2, "g1"));
    fs::resize_file(dir_ / "GX", std::uintmax_t{1} << 30);
    // Run in a child process so its peak memory growth can be measured apart from the test.
    testing::ChildRun huge = testing::runInChild(root_, [&] {
        DrugTable t;
        auto r = loadDrugTable(dir_, t);
        return testing::ChildResult{r.ok() && t.cell(Column::GX, 1) == "g1" ? 0 : 1, "", ""};
    });
    ASSERT_TRUE(huge.finished);
    EXPECT_EQ(huge.status, 0);
    if (huge.measured) {
        // The peak growth, counted in kilobytes, must stay under 64 MiB, far below the file's
        // size.
        EXPECT_LT(huge.peakGrowthKb, 64 * 1024);
    }

#ifndef _WIN32  // Windows has no FIFO in a folder
    fs::remove(dir_ / "TX");
    // Opening a FIFO for reading would wait for a writer, so the loader must reject it as not a
    // regular file.
    ASSERT_EQ(::mkfifo((dir_ / "TX").c_str(), 0600), 0);
    testing::ChildRun fifo = testing::runInChild(
        root_,
        [&] {
            DrugTable t;
            auto r = loadDrugTable(dir_, t);
            return testing::ChildResult{r.ok() ? 0 : 1, "", r.ok() ? "" : r.error().message};
        },
        5);
    ASSERT_TRUE(fifo.finished) << "the loader waits on a FIFO";
    EXPECT_EQ(fifo.status, 1);
    // The child passes the error message back, so the FIFO is named like any irregular file.
    EXPECT_EQ(fifo.err, (dir_ / "TX").string() + ": unreadable (not a regular file)\n");
#endif
}

TEST(TradeNameLookup, HighestEqualRowWinsAndEmptyFindsTheLastEmptyRow) {
    DrugTable t;
    // Every row gets a distinct name first, so only the rows set below can match more than once.
    for (int r = 1; r <= kRowCount; ++r)
        t.setCell(Column::TX, r, "x" + std::to_string(r));
    t.setCell(Column::TX, 7, "Alpha 10 tab");
    t.setCell(Column::TX, 9000, "Alpha 10 tab");
    t.setCell(Column::TX, 12, "Beta");
    t.setCell(Column::TX, 40, "");
    t.setCell(Column::TX, 41, "");
    struct Case {
        std::string text;
        int row;
    };
    // Matching is exact, case and blanks included; 0 means no row matched.
    const Case cases[] = {
        {"Alpha 10 tab", 9000},  // duplicates: the later row
        {"Beta", 12},
        {"beta", 0},  // letter case counts
        {"Beta ", 0},
        {"Bet", 0},
        {"", 41},  // the last row with an empty trade name
        {"x13000", 13000},
        {"Not found\nTry again", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.lookupTradeName(c.text), c.row) << c.text;
    // In a fresh table every trade name is empty, so the last row, kRowCount, matches.
    EXPECT_EQ(DrugTable().lookupTradeName(""), kRowCount);
}

TEST(DrugTableReload, ReadingTheRegisterAgainHoldsNoMoreMemory) {
    DrugTable table;
    EXPECT_EQ(table.heldBytes(), 0u);  // a fresh table holds nothing
    const std::vector<std::string> cells(kRowCount, std::string(200, 'n'));
    for (Column c : kAllColumns)
        table.assignColumn(c, cells);
    const std::size_t held = table.heldBytes();
    // Reassigning the same columns five times must replace the cells, not add to what is held.
    for (int again = 0; again < 5; ++again) {
        for (Column c : kAllColumns)
            table.assignColumn(c, cells);
    }
    EXPECT_EQ(table.heldBytes(), held);
    EXPECT_EQ(table.cell(Column::CX, kRowCount), cells.back());
}

TEST(DrugTableReload, AShorterColumnEmptiesTheRowsOfTheLongerOne) {
    DrugTable table;
    table.assignColumn(Column::TX, {"a", "b", "c"});
    table.setCell(Column::GX, 7, "g");
    // The extent follows the highest row with any content in any column: here GX's row 7.
    EXPECT_EQ(table.extent(), 7);
    // A shorter column clears its own rows past the new end.
    table.assignColumn(Column::TX, {"x"});
    EXPECT_EQ(table.cell(Column::TX, 1), "x");
    EXPECT_EQ(table.cell(Column::TX, 2), "");
    EXPECT_EQ(table.cell(Column::TX, 3), "");
    table.assignColumn(Column::GX, {});
    EXPECT_EQ(table.cell(Column::GX, 7), "");
    // With GX cleared, only TX's row 1 is left, so the extent drops to 1.
    EXPECT_EQ(table.extent(), 1);
}

TEST(DrugTableCopies, AFreshTableIsEmptyAndCopiesAndMovesKeepTheirOwnCells) {
    const DrugTable fresh;
    for (Column c : kAllColumns) {
        for (int r : {1, 2, kRowCount - 1, kRowCount})
            EXPECT_EQ(fresh.cell(c, r), "") << columnName(c) << r;
    }
    EXPECT_EQ(fresh.productCount(), 0);
    // A copy of an empty table must take its own cells when written.
    DrugTable copyOfFresh = fresh;
    copyOfFresh.setCell(Column::TX, 5, "five");
    EXPECT_EQ(copyOfFresh.cell(Column::TX, 5), "five");
    EXPECT_EQ(fresh.cell(Column::TX, 5), "");

    DrugTable original;
    original.assignColumn(Column::TX, {"a", "b"});
    original.setCell(Column::CX, kRowCount, "last");
    DrugTable copy = original;
    copy.setCell(Column::TX, 1, "changed");
    // Clearing a column of the original must not reach the copy.
    original.assignColumn(Column::CX, {});
    EXPECT_EQ(original.cell(Column::TX, 1), "a");
    EXPECT_EQ(copy.cell(Column::TX, 1), "changed");
    EXPECT_EQ(copy.cell(Column::CX, kRowCount), "last");
    EXPECT_EQ(original.cell(Column::CX, kRowCount), "");

    DrugTable taken;
    taken = std::move(copy);
    EXPECT_EQ(taken.cell(Column::TX, 2), "b");
    EXPECT_EQ(taken.cell(Column::CX, kRowCount), "last");
    const DrugTable movedInto(std::move(taken));
    EXPECT_EQ(movedInto.cell(Column::TX, 1), "changed");
    // Moved from on purpose: a moved-from table can be given new contents.
    // NOLINTNEXTLINE(bugprone-use-after-move)
    for (DrugTable* movedFrom : {&copy, &taken}) {
        *movedFrom = original;
        EXPECT_EQ(movedFrom->cell(Column::TX, 2), "b");
    }
}

TEST(DrugTableCopies, ACopyLargerThanABlockHoldsEveryCell) {
    // A copy takes one block of the bytes it needs; nine tiny columns after a large one of
    // odd length each start aligned, so the last ones no longer fit in it (a block of the
    // exact size asked, as under AddressSanitizer, shows a write past it).
    DrugTable original;
    // 13000 cells of 400 bytes in GX, the other nine columns empty.
    original.assignColumn(Column::GX, std::vector<std::string>(kRowCount, std::string(400, 'g')));
    const DrugTable copy = original;
    EXPECT_EQ(copy.cell(Column::GX, kRowCount), std::string(400, 'g'));
    for (Column c : kAllColumns) {
        if (c != Column::GX) {
            // Every other column of the copy must still read empty at the last row.
            EXPECT_EQ(copy.cell(c, kRowCount), "") << columnName(c);
        }
    }
}

}  // namespace
}  // namespace vadem
