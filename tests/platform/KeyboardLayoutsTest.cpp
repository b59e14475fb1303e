/*
 * Checks keyText, which gives the text a key types in the English or the Arabic layout under shift
 * and caps lock. It also checks usKeycodeFor, which finds the US key for a character. Keys are X
 * keycodes. The case table is compared key by key in both layouts, and the last test checks that
 * the two functions agree on every printable ASCII character.
 */
#include "platform/KeyboardLayouts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Services.h"

namespace vadem::platform::keyboard {
namespace {

// One key at one shift level, with the text each layout must give. An Arabic entry may hold two
// characters.
struct KeyCase {
    int keycode;
    bool shift;
    std::string_view english;
    std::string_view arabic;
};

// Keys named by X keycode (evdev + 8): one or two from each row, both shift levels,
// the four lam-alef keys and the keys where Arabic (101) differs from the US symbols.
const KeyCase kCases[] = {
    {49, false, "`", "ذ"},     {49, true, "~", "\u0651"},  // shadda
    {10, false, "1", "1"},     {10, true, "!", "!"},      {18, true, "(", ")"},
    {19, true, ")", "("},                                  // swapped parentheses
    {24, false, "q", "ض"},     {24, true, "Q", "\u064E"},  // fatha
    {28, false, "t", "ف"},     {28, true, "T", "لإ"},     {30, true, "U", "\u2018"},
    {31, true, "I", "÷"},      {34, false, "[", "ج"},     {34, true, "{", "<"},
    {35, false, "]", "د"},     {35, true, "}", ">"},      {38, false, "a", "ش"},
    {40, true, "D", "]"},      {41, true, "F", "["},      {42, false, "g", "ل"},
    {42, true, "G", "لأ"},     {43, false, "h", "ا"},     {43, true, "H", "أ"},
    {44, true, "J", "\u0640"},  // tatweel
    {45, true, "K", "،"},      {47, false, ";", "ك"},     {48, false, "'", "ط"},
    {52, false, "z", "ئ"},     {53, false, "x", "ء"},     {53, true, "X", "\u0652"},  // sukun
    {54, true, "C", "}"},      {55, true, "V", "{"},      {56, false, "b", "لا"},
    {56, true, "B", "لآ"},     {57, true, "N", "آ"},      {58, false, "m", "ة"},
    {58, true, "M", "\u2019"}, {59, false, ",", "و"},     {60, false, ".", "ز"},
    {61, false, "/", "ظ"},     {61, true, "?", "؟"},      {65, false, " ", " "},
};

TEST(KeyboardLayouts, EachKeyGivesItsCharacterInBothLayouts) {
    for (const KeyCase& c : kCases) {
        // Names the keycode and shift state, so a failing case can be found in the table.
        SCOPED_TRACE("keycode " + std::to_string(c.keycode) + (c.shift ? " shifted" : ""));
        EXPECT_EQ(keyText(kEnglishLayout, c.keycode, c.shift), c.english);
        EXPECT_EQ(keyText(kArabicLayout, c.keycode, c.shift), c.arabic);
    }
}

TEST(KeyboardLayouts, LamAlefIsTwoCharactersNeverOnePresentationForm) {
    // Each of the four keys gives U+0644 followed by a separate alef code point: two characters,
    // not one.
    EXPECT_EQ(keyText(kArabicLayout, 56, false), "\u0644\u0627");
    EXPECT_EQ(keyText(kArabicLayout, 56, true), "\u0644\u0622");
    EXPECT_EQ(keyText(kArabicLayout, 42, true), "\u0644\u0623");
    EXPECT_EQ(keyText(kArabicLayout, 28, true), "\u0644\u0625");
}

TEST(KeyboardLayouts, CapsLockShiftsOnlyEnglishLetters) {
    // The fourth argument is caps lock. It upper-cases an English letter, and with shift it gives
    // the lower case back. Digits and Arabic keys are unchanged.
    EXPECT_EQ(keyText(kEnglishLayout, 38, false, true), "A");
    EXPECT_EQ(keyText(kEnglishLayout, 38, true, true), "a");
    EXPECT_EQ(keyText(kEnglishLayout, 10, false, true), "1");
    EXPECT_EQ(keyText(kArabicLayout, 38, false, true), "ش");
}

TEST(KeyboardLayouts, UnknownKeysAndLayoutsGiveNothing) {
    // Keys that type no text, keycode 0, and any layout but the two known ones all give an empty
    // string.
    EXPECT_EQ(keyText(kArabicLayout, 9, false), "");   // Escape
    EXPECT_EQ(keyText(kArabicLayout, 22, false), "");  // Backspace
    EXPECT_EQ(keyText(kEnglishLayout, 0, false), "");
    EXPECT_EQ(keyText("0000040C", 38, false), "");
}

TEST(KeyboardLayouts, UsKeycodeForPlacesCharactersOnTheirKeys) {
    // Both cases of a letter share a key, as do a digit and its shifted symbol. A character on no
    // US key, such as an Arabic letter or tab, gives 0.
    EXPECT_EQ(usKeycodeFor(U'H'), 43);
    EXPECT_EQ(usKeycodeFor(U'h'), 43);
    EXPECT_EQ(usKeycodeFor(U'!'), 10);
    EXPECT_EQ(usKeycodeFor(U'|'), 51);
    EXPECT_EQ(usKeycodeFor(U'?'), 61);
    EXPECT_EQ(usKeycodeFor(U' '), 65);
    EXPECT_EQ(usKeycodeFor(U'ش'), 0);
    EXPECT_EQ(usKeycodeFor(U'\t'), 0);
}

TEST(KeyboardLayouts, EveryUsCharacterKeyRoundTrips) {
    // Each printable ASCII character sits on a key that gives it back at one level.
    for (char32_t ch = 0x20; ch < 0x7F; ++ch) {
        int key = usKeycodeFor(ch);
        ASSERT_NE(key, 0) << static_cast<char>(ch);
        std::string expected(1, static_cast<char>(ch));
        EXPECT_TRUE(keyText(kEnglishLayout, key, false) == expected ||
                    keyText(kEnglishLayout, key, true) == expected)
            << expected;
    }
}

}  // namespace
}  // namespace vadem::platform::keyboard
