/*
 * The typed text is folded the way the indexed column is, except for the exact company match,
 * which compares the text as given.
 */
#include "search/CompanyScans.h"

#include "search/TextRules.h"

namespace vadem::search {

Rows companyContaining(const SearchIndex& index, std::string_view part) {
    return index.folded(Column::CX).containing(foldAscii(part));
}

Rows companyEqualTo(const SearchIndex& index, Column column, std::string_view company) {
    return index.equalTo(column, company);
}

Rows registrationIdBeginningWith(const SearchIndex& index, std::string_view prefix) {
    return index.folded(Column::ID).beginningWith(foldAscii(prefix));
}

}  // namespace vadem::search
