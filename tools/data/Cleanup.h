#pragma once

#include <string>
#include <string_view>

// The blemishes published registers carry that the register cannot hold, and nothing else:
// a cell ending (or, more rarely, starting) in a tab or a line break, the way a
// spreadsheet cell keeps a pasted name,
// and a Latin letter with a mark that Windows-1256 has no byte for (a maker's name written
// in its own language: "İlaç", "Poznań"). Import refuses both; the clean-up is what its
// refusal offers instead, and every cell it changes is listed.
namespace vadem::data {

// The cell cleaned: a run of blanks at its end or its start (spaces, tabs, line breaks)
// dropped when it holds anything but spaces (spaces alone are text the register keeps, and
// import takes them); in UTF-8
// text, each letter Windows-1256 lacks that is a base letter with marks ("İ", "ń", "Ş",
// "ú") or with a stroke ("ł", "ø") replaced by that base letter. Anything else stays, so
// what the clean-up leaves that import refuses is refused still. `utf8` false: the cell is
// Windows-1256 bytes, whose letters need nothing.
std::string cleanCell(std::string_view cell, bool utf8 = true);

// The base letter that stands for a letter Windows-1256 lacks, or 0.
char baseLetter(char32_t letter);

}  // namespace vadem::data
