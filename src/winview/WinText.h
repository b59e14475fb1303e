#pragma once

#include <string>
#include <string_view>

namespace vadem::winview {

// The models hold UTF-8; every Win32 call here takes UTF-16.
std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view wide);

// Whether the text holds Arabic letters (its captions are then read right to left).
bool hasArabic(std::wstring_view text);
// Whether it holds Latin letters.
bool hasLatin(std::wstring_view text);
// Whether it reads right to left: the program's one rule (utf8::readsRightToLeft).
bool readsRightToLeft(std::wstring_view text);

// Positions: the models count characters, the controls UTF-16 units; they differ beyond
// the first plane.
int toUtf16(std::wstring_view text, int characters);
int toCharacters(std::wstring_view text, int utf16);

}  // namespace vadem::winview
