/*
 * Name searches from the windows, matched as folded substrings against the folded trade-name or
 * scientific-name column. Plain searches answer nullopt for text too short or empty. Segment
 * searches first reduce the segments to a SegmentQuery, then run it either in one indexed pass or
 * row by row, with a callback that can stop the scan.
 */
#include "search/NameScans.h"

#include <array>
#include <cstdint>
#include <string>

#include "search/Scans.h"
#include "search/TextRules.h"
#include "text/Utf8.h"

namespace vadem::search {
namespace {

// Counted with utf8::length, not in bytes.
constexpr std::size_t kMinimumLength = 2;

// One segment search reduced to its column and the folded texts every matching name must
// contain. `none` is set when a required segment is empty: nothing can match.
struct SegmentQuery {
    Column column = Column::GX;
    std::array<std::string, 3> needles;
    std::size_t count = 0;
    // Holds the needles' letter masks OR-ed together, so holdsLetters can reject a row before any
    // substring search.
    std::uint64_t letters = 0;  // what the masks must hold for all needles
    bool none = false;

    bool matches(const FoldedColumn& col, int row) const {
        if (col.empty(row) || !col.holdsLetters(row, letters)) return false;
        std::string_view cell = col.cell(row);
        for (std::size_t i = 0; i < count; ++i) {
            if (cell.find(needles[i]) == std::string_view::npos) return false;
        }
        return true;
    }
};

SegmentQuery makeQuery(Column column, int changed, const Segments& s) {
    SegmentQuery q;
    q.column = column;
    const std::array<std::string_view, 3> texts = {s.ex1, s.ex2, s.ex3};
    // The changed segment is an index from 0 to 2, and segments up to and including it are used:
    // changed 0 tests ex1 only, changed 2 tests all three.
    const auto used = static_cast<std::size_t>(changed) + 1;
    // A segment that is not tested (empty) counts as not matched there; elsewhere an
    // empty segment is contained in any non-empty name.
    const bool emptyFindsNothing = changed == 1 || (changed == 2 && column == Column::TX);
    for (std::size_t i = 0; i < used && i < texts.size(); ++i) {
        // For example, with changed 1, ex1 "amox" and an empty ex2, `none` is set; with changed 2
        // on GX, an empty ex3 is only skipped and the needles hold the filled segments.
        if (texts[i].empty() && emptyFindsNothing) q.none = true;
        if (!texts[i].empty()) q.needles[q.count++] = foldAscii(texts[i]);
    }
    for (std::size_t i = 0; i < q.count; ++i)
        q.letters |= FoldedColumn::lettersOf(q.needles[i]);
    return q;
}

}  // namespace

std::optional<Rows> tradeNameRows(const SearchIndex& index, std::string_view text,
                                  FormFilter form) {
    if (utf8::length(text) < kMinimumLength) return std::nullopt;
    Rows rows = index.folded(Column::TX).containing(foldAscii(text));
    applyFormFilter(index, rows, form);
    return rows;
}

std::optional<Rows> genericNameRows(const SearchIndex& index, std::string_view text,
                                    FormFilter form) {
    // When a form filter is set, text of any length is searched; without one, fewer than two
    // characters gives nullopt.
    if (!form && utf8::length(text) < kMinimumLength) return std::nullopt;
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
    // Only an empty trade part refuses the search; an empty scientific part is passed on to the
    // index.
    if (tradePart.empty()) return std::nullopt;
    return index.containingBoth(Column::TX, foldAscii(tradePart), Column::GX,
                                foldAscii(genericPart));
}

bool segmentStopsEarly(Column column, int changed, const Segments& s) {
    // For trade names only the first segment decides; for the other columns it is the segment just
    // changed.
    if (column == Column::TX) return s.ex1.empty();
    const std::array<std::string_view, 3> texts = {s.ex1, s.ex2, s.ex3};
    return texts[static_cast<std::size_t>(changed)].empty();
}

Rows segmentRows(const SearchIndex& index, Column column, int changed, const Segments& s) {
    const SegmentQuery q = makeQuery(column, changed, s);
    if (q.none) return {};
    const FoldedColumn& col = index.folded(q.column);
    switch (q.count) {
        // No needles and no `none` means every used segment was empty where emptiness is allowed,
        // so every non-empty cell matches.
        case 0:
            return col.nonEmpty();
        case 1:
            return col.containingAll({q.needles[0]});
        case 2:
            return col.containingAll({q.needles[0], q.needles[1]});
        default:
            return col.containingAll({q.needles[0], q.needles[1], q.needles[2]});
    }
}

std::optional<Rows> segmentRows(const SearchIndex& index, Column column, int changed,
                                const Segments& s, const std::function<bool()>& beforeRow) {
    const SegmentQuery q = makeQuery(column, changed, s);
    const FoldedColumn& col = index.folded(q.column);
    Rows rows;
    for (int row = 1; row <= kRowCount; ++row) {
        // The callback runs for each row even when `q.none` is set, so a query that can match
        // nothing still lets the window handle input and can still be stopped.
        if (!beforeRow()) return std::nullopt;
        if (!q.none && q.matches(col, row)) rows.push_back(row);
    }
    return rows;
}

}  // namespace vadem::search
