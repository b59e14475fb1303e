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
    // The counts are made at load; one pass over them without a branch per row.
    RowBits few{};
    for (std::size_t w = 0; w < kRowWords; ++w) {
        std::uint64_t got = 0;
        for (unsigned b = 0; b < 64; ++b) {
            const int plus = index.plusSigns(static_cast<int>(w * 64 + b));
            got |= std::uint64_t{plus <= maxPlusSigns} << b;
        }
        few[w] = got & named[w] & generic[w];
    }
    Rows rows;
    index.kernel().list(few, rows);
    // The count made at load stops at kManyPlusSigns; a longer one is counted here.
    if (maxPlusSigns >= SearchIndex::kManyPlusSigns) {
        std::erase_if(rows, [&index, maxPlusSigns](int r) {
            return countPlusSigns(index.cell(Column::GX, r)) > maxPlusSigns;
        });
    }
    return rows;
}

int sharePercent(int count, int products) {
    if (products <= 0) return 0;
    return static_cast<int>(static_cast<long long>(count) * 100 / products);
}

}  // namespace vadem::search
