#pragma once

#include <string>
#include <vector>

// What a user's keys do in a box, and which way a message box reads, as one table that
// both views' suites drive through their real widgets: a rule changed in the model or in
// src/text changes what both views do, and this table says what that is.
namespace vadem::testing {

enum class EditKey { CtrlBackspace, CtrlDelete, Enter, PlainLetterA };

struct EditCase {
    const char* what;
    std::string text;  // the box's text before the key, the caret at `caret`
    int caret;
    EditKey key;
    std::string after;
    int caretAfter;
};

inline const std::vector<EditCase>& editCases() {
    static const std::vector<EditCase> cases = {
        {"Ctrl+Backspace takes the word before the caret", "amox clav", 9, EditKey::CtrlBackspace,
         "amox ", 5},
        {"... with the blanks between it and the caret", "amox clav  ", 11, EditKey::CtrlBackspace,
         "amox ", 5},
        {"... from inside a word, its start", "amoxil", 3, EditKey::CtrlBackspace, "xil", 0},
        {"... an Arabic word as any other", "بنادول ٥٠٠", 10, EditKey::CtrlBackspace, "بنادول ", 7},
        {"Ctrl+Delete takes the rest of the word and the blanks after it", "amox clav", 2,
         EditKey::CtrlDelete, "amclav", 2},
        {"... from a word's start, the whole word", "amox clav", 0, EditKey::CtrlDelete, "clav", 0},
        {"... at the end, nothing", "amox", 4, EditKey::CtrlDelete, "amox", 4},
        {"Enter confirms nothing in a box", "amox", 4, EditKey::Enter, "amox", 4},
        {"a plain letter is the box's: it types", "amox", 4, EditKey::PlainLetterA, "amoxa", 5},
    };
    return cases;
}

struct DirectionCase {
    const char* text;
    bool rightToLeft;
};

// The first letter decides; digits, blanks and signs have no direction.
inline const std::vector<DirectionCase>& directionCases() {
    static const std::vector<DirectionCase> cases = {
        {"اختر شكلا صيدليا\nChoose a form", true},
        {"Searched for: بنادول", false},
        {"500 - بنادول", true},
        {"13000 rows", false},
    };
    return cases;
}

}  // namespace vadem::testing
