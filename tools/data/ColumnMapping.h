#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "catalogue/DrugTable.h"

// Which columns of a published list (an authority's register in its own layout) fill each
// of the register's ten. A plain value: the data tool guesses one from a header, reads one
// a user wrote, and prints the one it used; a program can show the guess, let the user
// change it, and keep the confirmed one (its text form) for files with the same header.
namespace vadem::data {

struct ColumnMapping {
    // For each register column (in the order of kAllColumns), the names of the source
    // columns joined into it (see joinCells); none leaves the column empty.
    std::array<std::vector<std::string>, kColumnCount> sources;

    std::vector<std::string>& operator[](Column c) { return sources[static_cast<std::size_t>(c)]; }
    const std::vector<std::string>& operator[](Column c) const {
        return sources[static_cast<std::size_t>(c)];
    }
    // How many register columns take something.
    std::size_t mappedColumns() const;
    bool operator==(const ColumnMapping&) const = default;
};

// A mapping from a header's names, in English or Arabic, whatever their letter case,
// blanks, hyphens or underscores ("Trade Name", "TRADE_NAME", "الاسم التجاري" for TX;
// "RegisterNumber" for ID; "Public price", "السعر" for PX; ...). Each header column fills
// one register column at most; a column that nothing names is left empty.
ColumnMapping guessMapping(const std::vector<std::string>& header);

// The mapping as a user writes it and keeps it in a file, which mappingFromText reads back:
//   # register column = source column(s)
//   GX = Scientific Name
//   UT = Size + SizeUnit
//   RX =
// one line per register column, sources joined by "+", a name in double quotes when it
// holds "+", "#", "=", a double quote (written twice) or blanks at either end.
std::string mappingText(const ColumnMapping& mapping);

// Reads that form. Blank lines and lines starting with # are skipped; the register's
// column names are taken in any letter case; a column not written is left empty. An error
// names the line and what is wrong with it.
Result<ColumnMapping> mappingFromText(std::string_view text);

// For each register column, the header fields (from 0) its sources are.
using ResolvedMapping = std::array<std::vector<std::size_t>, kColumnCount>;

// Finds each source in `header`: its name with blanks at either end ignored, and in any
// letter case when no field has it exactly. A name the header lacks, or has twice, is an
// error that names it and the header's columns.
Result<ResolvedMapping> resolveMapping(const ColumnMapping& mapping,
                                       const std::vector<std::string>& header);

// The register's cell in `column` from its sources' cells, in the mapping's order. The
// non-empty cells are joined by a blank ("300" and "ml" make "300 ml"). GX is the register's
// column of active ingredients, where a combination is written with "+" ("SODIUM
// CHLORIDE+POTASSIUM CHLORIDE"): there a comma outside brackets directly followed by a
// letter or digit separates ingredients in the first source (published lists write them
// so; a comma followed by a blank stays, as in "FACTOR VIII, RECOMBINANT", and so does one
// in brackets, as in "SEROTYPE (1,2,3 & 4)") and becomes "+", blanks around it dropped. When each
// further non-empty source lists as many items the same way (a strength and a unit per
// ingredient: "0.9,0.075" and "%,%"), the items are paired ingredient by ingredient:
// "SODIUM CHLORIDE 0.9 %+POTASSIUM CHLORIDE 0.075 %". Otherwise the further cells follow
// whole, each after a blank.
std::string joinCells(Column column, const std::vector<std::string_view>& cells);

}  // namespace vadem::data
