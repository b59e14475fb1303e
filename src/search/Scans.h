#pragma once

#include <string_view>

#include "search/SearchIndex.h"

// Every scan of the main window as a pure function: texts in, row numbers out, in
// ascending row order with no duplicates unless a scan says otherwise. Captions, colours
// and the list belong to the window; nothing here knows about them.
namespace vadem::search {

inline constexpr std::string_view kAllForms = "All Forms";

// The dosage-form filter: "All Forms" (exactly) passes every row; any other form text
// keeps the rows whose trade name contains it.
void applyFormFilter(const SearchIndex& index, Rows& rows, std::string_view form);

}  // namespace vadem::search
