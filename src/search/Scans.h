#pragma once

#include <optional>
#include <string_view>

#include "search/SearchIndex.h"

// Every scan of the main window as a pure function: texts in, row numbers out, in
// ascending row order with no duplicates unless a scan says otherwise. Captions, colours,
// the words of the window and the list belong to the window; nothing here knows them.
namespace vadem::search {

// The dosage-form filter: no form passes every row; a form text keeps the rows whose
// trade name contains it (an empty form text: every row with a trade name).
using FormFilter = std::optional<std::string_view>;
inline constexpr FormFilter kEveryForm = std::nullopt;

void applyFormFilter(const SearchIndex& index, Rows& rows, FormFilter form);

}  // namespace vadem::search
