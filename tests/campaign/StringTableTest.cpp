/*
 * Checks the campaign string table against its design. Each of the eighteen entries must be
 * present and within a quarter of its designed length in characters. Each must be mostly Arabic
 * letters, valid UTF-8, and end lines in CR LF, with CR CR LF only in entry 119. The banner must
 * match its fixed shape exactly, the aims (116) must open and close with a rule, and numbers
 * outside the designed ones must give empty text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "text/Utf8.h"
#include "ui/campaign/StringTable.h"
#include "ui/common/Publisher.h"

namespace vadem::testing {
namespace {

using ui::campaignText;

// Arabic letters only, a narrower range than the whole Arabic block.
bool isArabicLetter(char32_t c) {
    return (c >= 0x0621 && c <= 0x064A) || (c >= 0x0671 && c <= 0x06D3);
}
bool isLatinLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

TEST(CampaignTexts, EveryEntryIsArabicProseOfItsDesignedLength) {
    // Designed lengths in characters, a line break counting as CR and LF.
    const std::vector<std::pair<int, int>> designed = {
        {101, 1029}, {102, 1863}, {103, 1126}, {104, 1989}, {105, 1151}, {106, 512},
        {107, 1921}, {108, 2056}, {109, 2658}, {110, 2485}, {111, 1376}, {113, 1145},
        {114, 1050}, {115, 1115}, {116, 653},  {117, 989},  {118, 135},  {119, 13948}};
    int openingWithEmptyLine = 0;
    for (auto [n, length] : designed) {
        SCOPED_TRACE(n);
        std::string_view text = campaignText(n);
        ASSERT_FALSE(text.empty());
        // Counts characters, not bytes: entry 118, designed at 135, passes between 101.25 and
        // 168.75.
        const auto chars = static_cast<double>(utf8::length(text));
        EXPECT_GE(chars, length * 0.75);
        EXPECT_LE(chars, length * 1.25);

        int arabic = 0, latin = 0;
        for (std::size_t i = 0; i < text.size();) {
            char32_t c = utf8::next(text, i);
            // No entry may hold a replacement character.
            EXPECT_NE(c, U'\uFFFD');
            arabic += isArabicLetter(c);
            latin += isLatinLetter(c);
        }
        // Prose is Arabic but for a few words; the banner carries a web address too.
        EXPECT_GT(arabic, (n == 118 ? 1 : 9) * latin) << "mostly Arabic";

        // Lines end in CR LF; only the committee's page has lines ending in CR CR LF.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
            }
            // A CR not followed by LF is allowed only in entry 119, and only as the start of CR CR
            // LF.
            if (text[i] == '\r' && !(i + 1 < text.size() && text[i + 1] == '\n')) {
                ASSERT_EQ(n, 119) << "bare CR at " << i;
                ASSERT_TRUE(text.substr(i, 3) == "\r\r\n") << "bare CR at " << i;
            }
        }
        openingWithEmptyLine += text.starts_with("\r\n");
    }
    // Ten of the eighteen entries open with an empty line.
    EXPECT_EQ(openingWithEmptyLine, 10);
    // Entry 119 must really contain CR CR LF, not merely be allowed to.
    EXPECT_NE(campaignText(119).find("\r\r\n"), std::string_view::npos);
}

TEST(CampaignTexts, OnlyTheDesignedEntriesExist) {
    // Zero, the number before the first entry, the gap at 112, one past the last, and a negative
    // number.
    for (int n : {0, 100, 112, 120, -1})
        EXPECT_TRUE(campaignText(n).empty()) << n;
}

TEST(CampaignTexts, BannerFollowsItsFixedShape) {
    const std::string rule = "= = = = = = = = = =";
    // Three empty lines, a rule, the committee and association, the campaign line, the web
    // address, and a closing rule, each ending in CR LF.
    const std::string banner = "\r\n\r\n\r\n" + rule + "\r\n" + std::string(publisher::kCommittee) +
                               " - " + std::string(publisher::kAssociation) +
                               "\r\nالروشته بالاسم العلمي\r\n" +
                               std::string(publisher::kWebAddress) + "\r\n" + rule + "\r\n";
    EXPECT_EQ(campaignText(118), banner);
}

TEST(CampaignTexts, AimsStandBetweenRules) {
    std::string_view aims = campaignText(116);
    std::vector<std::string_view> lines;
    // Using `<=` lets a text without a final CR LF yield its last piece; empty pieces are dropped.
    for (std::size_t start = 0; start <= aims.size();) {
        std::size_t end = aims.find("\r\n", start);
        if (end == std::string_view::npos) end = aims.size();
        std::string_view line = aims.substr(start, end - start);
        if (!line.empty()) lines.push_back(line);
        // Stepping past the CR LF; after the last piece `start` exceeds the size and the loop
        // ends.
        start = end + 2;
    }
    ASSERT_GE(lines.size(), 3u);
    auto isRule = [](std::string_view l) {
        // A rule is at least three characters, made only of '=' and spaces.
        return l.size() >= 3 && l.find_first_not_of("= ") == std::string_view::npos;
    };
    EXPECT_TRUE(isRule(lines.front()));
    EXPECT_TRUE(isRule(lines.back()));
}

}  // namespace
}  // namespace vadem::testing
