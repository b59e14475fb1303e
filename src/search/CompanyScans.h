#pragma once

#include <string_view>

#include "search/SearchIndex.h"

// Scans that start from a company or a registration id.
namespace vadem::search {

// Rows whose company (CX) contains `part`, letter case folded.
Rows companyContaining(const SearchIndex& index, std::string_view part);

// Rows whose `column` (CX or COLX) is exactly `company`, letter case counting.
Rows companyEqualTo(const SearchIndex& index, Column column, std::string_view company);

// Rows whose registration id begins with `prefix`, letter case folded. An empty prefix
// finds every row with a registration id.
Rows registrationIdBeginningWith(const SearchIndex& index, std::string_view prefix);

}  // namespace vadem::search
