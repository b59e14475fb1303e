#pragma once

#include <string_view>

#include "search/Scans.h"

namespace vadem::search {

// The letter and form finder: rows whose trade name's first character, as a text of its
// own, is exactly `letter` (letter case counting; a letter of two characters matches
// nothing), narrowed by the form filter.
Rows finderProducts(const SearchIndex& index, std::string_view letter, FormFilter form);

}  // namespace vadem::search
