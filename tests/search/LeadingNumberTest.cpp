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
        // Digits with at most one decimal point; blanks, tabs and line feeds anywhere.
        {"7", 7},
        {"7.", 7},
        {"7.00", 7},
        {"7.5", 7.5},
        {"00012.50", 12.5},
        {" 1 2.5", 12.5},
        {"\t7\n.2", 7.2},
        {".5", 0.5},
        {"0.1", 0.1},
        {"2.675", 2.675},
        // An optional minus sign.
        {"-3", -3},
        {"- 4.25", -4.25},
        {"-.5", -0.5},
        // Whatever follows the number ends it: a comma, a second point, letters.
        {"12,5", 12},
        {"1.2.3", 1.2},
        {"12.5 LE", 12.5},
        {"3-4", 3},
        // No number at the start: 0. No leading plus, exponent or hexadecimal; a carriage
        // return is not skipped.
        {"", 0},
        {"abc", 0},
        {"abc7", 0},
        {"-", 0},
        {".", 0},
        {"--3", 0},
        {"+5", 0},
        {"1E2", 1},
        {"0x1A", 0},
        {"\r7", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(leadingNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace vadem::search
