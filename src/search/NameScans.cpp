#include "search/NameScans.h"

#include <array>
#include <string>

#include "search/Scans.h"
#include "search/TextRules.h"
#include "text/Utf8.h"

namespace vadem::search {
namespace {

constexpr std::size_t kMinimumLength = 2;

// One segment search reduced to its column and the folded texts every matching name must
// contain. `none` is set when a required segment is empty: nothing can match.
struct SegmentQuery {
    Column column = Column::GX;
    std::array<std::string, 3> needles;
    std::size_t count = 0;
    bool none = false;

    bool matches(const FoldedColumn& col, int row) const {
        std::string_view cell = col.cell(row);
        if (cell.empty()) return false;
        for (std::size_t i = 0; i < count; ++i) {
            if (cell.find(needles[i]) == std::string_view::npos) return false;
        }
        return true;
    }
};

bool isGeneric(SegmentBox box) {
    return box == SegmentBox::GenEX1 || box == SegmentBox::GenEX2 || box == SegmentBox::GenEX3;
}

SegmentQuery makeQuery(SegmentBox box, const Segments& s) {
    SegmentQuery q;
    q.column = isGeneric(box) ? Column::GX : Column::TX;
    const std::array<std::string_view, 3> texts = {s.ex1, s.ex2, s.ex3};
    std::size_t used = 1;
    bool emptyFindsNothing = false;
    switch (box) {
        case SegmentBox::GenEX1:
        case SegmentBox::TradeEX1:
            break;
        case SegmentBox::GenEX2:
        case SegmentBox::TradeEX2:
            used = 2;
            emptyFindsNothing = true;
            break;
        case SegmentBox::GenEX3:
            used = 3;
            break;
        case SegmentBox::TradeEX3:
            used = 3;
            emptyFindsNothing = true;
            break;
    }
    for (std::size_t i = 0; i < used; ++i) {
        // A segment that is not tested (empty box) counts as not matched there; elsewhere
        // an empty segment is contained in any non-empty name.
        if (texts[i].empty() && emptyFindsNothing) q.none = true;
        if (!texts[i].empty()) q.needles[q.count++] = foldAscii(texts[i]);
    }
    return q;
}

}  // namespace

std::optional<Rows> tradeNameRows(const SearchIndex& index, std::string_view text,
                                  std::string_view form) {
    if (utf8::length(text) < kMinimumLength) return std::nullopt;
    Rows rows = index.folded(Column::TX).containing(foldAscii(text));
    applyFormFilter(index, rows, form);
    return rows;
}

std::optional<Rows> genericNameRows(const SearchIndex& index, std::string_view text,
                                    std::string_view form) {
    if (form == kAllForms && utf8::length(text) < kMinimumLength) return std::nullopt;
    Rows rows = index.folded(Column::GX).containing(foldAscii(text));
    applyFormFilter(index, rows, form);
    return rows;
}

std::optional<Rows> genericPartRows(const SearchIndex& index, std::string_view part) {
    if (part.empty()) return std::nullopt;
    return index.folded(Column::GX).containing(foldAscii(part));
}

std::optional<Rows> combinedPartRows(const SearchIndex& index, std::string_view genericPart,
                                     std::string_view tradePart) {
    if (tradePart.empty()) return std::nullopt;
    return index.containingBoth(Column::TX, foldAscii(tradePart), Column::GX,
                                foldAscii(genericPart));
}

bool segmentStopsEarly(SegmentBox box, const Segments& s) {
    switch (box) {
        case SegmentBox::GenEX1:
            return s.ex1.empty();
        case SegmentBox::GenEX2:
            return s.ex2.empty();
        case SegmentBox::GenEX3:
            return s.ex3.empty();
        case SegmentBox::TradeEX1:
        case SegmentBox::TradeEX2:
        case SegmentBox::TradeEX3:
            return s.ex1.empty();
    }
    return true;
}

Rows segmentRows(const SearchIndex& index, SegmentBox box, const Segments& s) {
    const SegmentQuery q = makeQuery(box, s);
    if (q.none) return {};
    const FoldedColumn& col = index.folded(q.column);
    if (q.count == 0) return col.nonEmpty();
    Rows rows = col.containing(q.needles[0]);
    for (std::size_t i = 1; i < q.count; ++i)
        col.keepContaining(rows, q.needles[i]);
    return rows;
}

std::optional<Rows> segmentRows(const SearchIndex& index, SegmentBox box, const Segments& s,
                                const std::function<bool()>& beforeRow) {
    const SegmentQuery q = makeQuery(box, s);
    const FoldedColumn& col = index.folded(q.column);
    Rows rows;
    for (int row = 1; row <= kRowCount; ++row) {
        if (!beforeRow()) return std::nullopt;
        if (!q.none && q.matches(col, row)) rows.push_back(row);
    }
    return rows;
}

}  // namespace vadem::search
