#include "search/AlternativeScans.h"

#include <array>
#include <bit>
#include <cstdint>

#include "search/TextRules.h"

namespace vadem::search {
namespace {

// Lower case already: they are compared with the folded trade names.
constexpr std::array<std::string_view, 2> kTabletsAndCapsules = {"tab", "cap"};
constexpr std::array<std::string_view, 3> kOintmentsAndCreams = {"cream", "oint", "gel"};
constexpr std::array<std::string_view, 1> kSuppositories = {"supp"};
constexpr std::array<std::string_view, 3> kInjections = {"inj", "vial", "amp"};
constexpr std::array<std::string_view, 2> kSyrups = {"susp", "syrup"};
constexpr std::array<std::string_view, 1> kDrops = {"drop"};
constexpr std::array<std::string_view, 2> kSprays = {"spray", "inhal"};

}  // namespace

std::span<const std::string_view> formGroupWords(int group) {
    switch (group) {
        case 1:
            return kTabletsAndCapsules;
        case 2:
            return kOintmentsAndCreams;
        case 3:
            return kSuppositories;
        case 4:
            return kInjections;
        case 5:
            return kSyrups;
        case 6:
            return kDrops;
        case 7:
            return kSprays;
        default:
            return {};
    }
}

Rows formGroupRows(const SearchIndex& index, int group, std::string_view generic) {
    Rows same = index.equalTo(Column::GX, generic);
    if (group == 0) return same;
    const FoldedColumn& trade = index.folded(Column::TX);
    Rows rows;
    for (int r : same) {
        std::string_view name = trade.cell(r);
        if (name.empty()) continue;
        for (std::string_view word : formGroupWords(group)) {
            if (name.find(word) != std::string_view::npos) rows.push_back(r);
        }
    }
    return rows;
}

Rows tradeLettersInGenericRows(const SearchIndex& index, std::string_view letters,
                               std::string_view generic) {
    return index.containingBoth(Column::TX, foldAscii(letters), Column::GX, foldAscii(generic));
}

Rows ingredientCountRows(const SearchIndex& index, int maxPlusSigns) {
    // Products only: a row without a trade name is not counted among the products, so
    // counting it here could put a share above 100 %.
    const RowBits& named = index.folded(Column::TX).nonEmptyRows();
    const RowBits& generic = index.folded(Column::GX).nonEmptyRows();
    Rows rows;
    rows.reserve(kRowCount);
    for (std::size_t w = 0; w < kRowWords; ++w) {
        const int base = static_cast<int>(w * 64);
        for (std::uint64_t m = named[w] & generic[w]; m != 0; m &= m - 1) {
            const int r = base + std::countr_zero(m);
            const int plus = index.plusSigns(r);
            // The count made at load stops at kManyPlusSigns; a longer one is counted here.
            if (plus <= maxPlusSigns && (plus < SearchIndex::kManyPlusSigns ||
                                         countPlusSigns(index.cell(Column::GX, r)) <= maxPlusSigns))
                rows.push_back(r);
        }
    }
    return rows;
}

int sharePercent(int count, int products) {
    if (products <= 0) return 0;
    return static_cast<int>(static_cast<long long>(count) * 100 / products);
}

}  // namespace vadem::search
