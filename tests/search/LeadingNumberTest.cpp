#include <gtest/gtest.h>

#include <string>

#include "search/TextRules.h"

namespace vadem::search {
namespace {

struct Case {
    std::string text;
    double value;
};

// Prices are compared exactly, so the reading must give the very double the literal does.
TEST(LeadingNumberTest, ReadsTheLongestLeadingDecimalNumber) {
    const Case cases[] = {
        {"7", 7},
        {"7.", 7},  // a price typed up to its decimal point
        {"7.00", 7},
        {"7.5", 7.5},
        {" 1 2.5", 12.5},  // blanks are ignored wherever they stand
        {"\t7\n.2", 7.2},
        {"12,5", 12},  // a comma ends the number
        {"-3", -3},
        {"- 4.25", -4.25},
        {"abc", 0},
        {"", 0},
        {"12.5 LE", 12.5},
        {"1.2.3", 1.2},
        {".5", 0.5},
        {"-.5", -0.5},
        {"-", 0},
        {".", 0},
        {"--3", 0},
        {"3-4", 3},
        {"abc7", 0},
        {"+5", 0},    // no leading plus
        {"1E2", 1},   // no exponent
        {"0x1A", 0},  // no hexadecimal
        {"\r7", 0},   // only blanks, tabs and line feeds are skipped
        {"0.1", 0.1},
        {"2.675", 2.675},
        {"00012.50", 12.5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(leadingNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace vadem::search
