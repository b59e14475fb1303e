#include "platform/KeyboardLayouts.h"

#include <array>

#include "platform/Services.h"

namespace vadem::platform::keyboard {
namespace {

struct Key {
    int keycode;
    std::string_view us, usShift;
    std::string_view arabic, arabicShift;
};

// English (United States) and Arabic (101), key by key. The Arabic layout keeps the
// Western digits and punctuation on the top row (with the parentheses swapped, as it
// has them), and gives lam-alef as two characters, never as one presentation form.
constexpr std::array<Key, 49> kKeys = {{
    {49, "`", "~", "ذ", "ّ"},    {10, "1", "!", "1", "!"},   {11, "2", "@", "2", "@"},
    {12, "3", "#", "3", "#"},   {13, "4", "$", "4", "$"},   {14, "5", "%", "5", "%"},
    {15, "6", "^", "6", "^"},   {16, "7", "&", "7", "&"},   {17, "8", "*", "8", "*"},
    {18, "9", "(", "9", ")"},   {19, "0", ")", "0", "("},   {20, "-", "_", "-", "_"},
    {21, "=", "+", "=", "+"},

    {24, "q", "Q", "ض", "َ"},    {25, "w", "W", "ص", "ً"},    {26, "e", "E", "ث", "ُ"},
    {27, "r", "R", "ق", "ٌ"},    {28, "t", "T", "ف", "لإ"},  {29, "y", "Y", "غ", "إ"},
    {30, "u", "U", "ع", "‘"},   {31, "i", "I", "ه", "÷"},   {32, "o", "O", "خ", "×"},
    {33, "p", "P", "ح", "؛"},   {34, "[", "{", "ج", "<"},   {35, "]", "}", "د", ">"},
    {51, "\\", "|", "\\", "|"},

    {38, "a", "A", "ش", "ِ"},    {39, "s", "S", "س", "ٍ"},    {40, "d", "D", "ي", "]"},
    {41, "f", "F", "ب", "["},   {42, "g", "G", "ل", "لأ"},  {43, "h", "H", "ا", "أ"},
    {44, "j", "J", "ت", "ـ"},   {45, "k", "K", "ن", "،"},   {46, "l", "L", "م", "/"},
    {47, ";", ":", "ك", ":"},   {48, "'", "\"", "ط", "\""},

    {52, "z", "Z", "ئ", "~"},   {53, "x", "X", "ء", "ْ"},    {54, "c", "C", "ؤ", "}"},
    {55, "v", "V", "ر", "{"},   {56, "b", "B", "لا", "لآ"}, {57, "n", "N", "ى", "آ"},
    {58, "m", "M", "ة", "’"},   {59, ",", "<", "و", ","},   {60, ".", ">", "ز", "."},
    {61, "/", "?", "ظ", "؟"},

    {65, " ", " ", " ", " "},   {94, "\\", "|", "\\", "|"},  // the extra key beside the left Shift
                                                             // on 102-key boards
}};

const Key* find(int keycode) {
    for (const Key& k : kKeys) {
        if (k.keycode == keycode) return &k;
    }
    return nullptr;
}

bool isLatinLetter(std::string_view s) {
    return s.size() == 1 && s[0] >= 'a' && s[0] <= 'z';
}

}  // namespace

std::string_view keyText(std::string_view layoutId, int keycode, bool shift, bool capsLock) {
    const Key* k = find(keycode);
    if (!k) return {};
    if (layoutId == kEnglishLayout) {
        if (capsLock && isLatinLetter(k->us)) shift = !shift;
        return shift ? k->usShift : k->us;
    }
    if (layoutId == kArabicLayout) return shift ? k->arabicShift : k->arabic;
    return {};
}

int usKeycodeFor(char32_t ch) {
    if (ch >= 'A' && ch <= 'Z') ch += 'a' - 'A';
    if (ch == 0 || ch >= 0x80) return 0;
    const char c = static_cast<char>(ch);
    // The main block's backslash key comes before the extra one: it wins.
    for (const Key& k : kKeys) {
        if ((k.us.size() == 1 && k.us[0] == c) || (k.usShift.size() == 1 && k.usShift[0] == c))
            return k.keycode;
    }
    return 0;
}

}  // namespace vadem::platform::keyboard
