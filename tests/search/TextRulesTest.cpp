#include <gtest/gtest.h>

#include "search/TextRules.h"

namespace vadem::search {
namespace {

struct ContainsCase {
    const char* text;
    const char* needle;
    bool contains;
    bool begins;
};

TEST(TextRulesTest, ContainsAndBeginsWith) {
    const ContainsCase cases[] = {
        {"Amoxil 500 Cap", "am", true, true},
        {"Amoxil 500 Cap", "CAP", true, false},
        {"Amoxil 500 Cap", "", true, true},  // an empty needle is in every non-empty text
        {"", "", false, false},              // an empty text contains nothing
        {"", "a", false, false},
        {"ab", "abc", false, false},
        {"R-1001", "r-1", true, true},
        {"دواء", "وا", true, false},  // Arabic matched as it is
        {"Ä", "ä", false, false},     // only A-Z fold
    };
    for (const auto& c : cases) {
        EXPECT_EQ(contains(c.text, c.needle), c.contains) << c.text << " / " << c.needle;
        EXPECT_EQ(beginsWith(c.text, c.needle), c.begins) << c.text << " / " << c.needle;
    }
}

TEST(TextRulesTest, FoldTouchesOnlyAsciiCapitals) {
    EXPECT_EQ(foldAscii("AbZ[@ دواء"), "abz[@ دواء");
}

}  // namespace
}  // namespace vadem::search
