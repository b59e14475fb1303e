#include "data/RegisterDiff.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>

#include "catalogue/Cp1256.h"
#include "data/Csv.h"
#include "search/TextRules.h"

namespace vadem::data {
namespace {

bool blankRow(const RegisterText& reg, std::size_t row) {
    return std::all_of(kAllColumns.begin(), kAllColumns.end(),
                       [&](Column c) { return reg.cell(c, row).empty(); });
}

// The pair a row is matched by; the id's length first, so that no two pairs read alike.
std::string matchKey(const RegisterText& reg, std::size_t row) {
    const std::string_view id = reg.cell(Column::ID, row);
    const std::string_view tx = reg.cell(Column::TX, row);
    std::string key = std::to_string(id.size());
    key.reserve(key.size() + 1 + id.size() + tx.size());
    key += ':';
    key += id;
    key += tx;
    return key;
}

// Drops the empty rows at the end, which are no part of the register's text.
void trim(RegisterText& reg) {
    std::size_t n = reg.rows();
    while (n > 0 && blankRow(reg, n))
        --n;
    for (auto& column : reg.columns)
        column.resize(n);
}

}  // namespace

RegisterText registerText(const DrugTable& table) {
    RegisterText out;
    const auto rows = static_cast<std::size_t>(table.extent());
    for (Column c : kAllColumns) {
        auto& column = out.columns[static_cast<std::size_t>(c)];
        column.reserve(rows);
        for (std::size_t r = 1; r <= rows; ++r)
            column.emplace_back(table.cell(c, static_cast<int>(r)));
    }
    trim(out);
    return out;
}

RegisterText registerText(const EncodedRegister& cells) {
    RegisterText out;
    for (Column c : kAllColumns) {
        const auto i = static_cast<std::size_t>(c);
        out.columns[i].reserve(cells.columns[i].size());
        for (const std::string& cell : cells.columns[i])
            out.columns[i].push_back(cp1256::decode(cell));
    }
    trim(out);
    return out;
}

std::size_t RegisterDiff::priceChanges() const {
    return static_cast<std::size_t>(std::count_if(changed.begin(), changed.end(),
                                                  [](const RowChange& c) { return c.priceMoved; }));
}

RegisterDiff diffRegisters(const RegisterText& before, const RegisterText& after) {
    struct Rows {
        std::vector<std::size_t> old;  // rows of `before` carrying the pair, in order
        std::size_t matched = 0;       // how many of them a row of `after` took
    };
    std::unordered_map<std::string, Rows> byKey;
    byKey.reserve(before.rows());
    for (std::size_t r = 1; r <= before.rows(); ++r) {
        if (!blankRow(before, r)) byKey[matchKey(before, r)].old.push_back(r);
    }

    RegisterDiff diff;
    for (std::size_t r = 1; r <= after.rows(); ++r) {
        if (blankRow(after, r)) continue;
        auto it = byKey.find(matchKey(after, r));
        if (it == byKey.end() || it->second.matched == it->second.old.size()) {
            diff.added.push_back(r);
            continue;
        }
        RowChange change;
        change.oldRow = it->second.old[it->second.matched++];
        change.newRow = r;
        for (Column c : kAllColumns) {
            const std::string_view a = before.cell(c, change.oldRow);
            const std::string_view b = after.cell(c, r);
            if (a != b) change.cells.push_back({c, std::string(a), std::string(b)});
        }
        if (change.cells.empty()) continue;
        change.oldPrice = search::leadingNumber(before.cell(Column::PX, change.oldRow));
        change.newPrice = search::leadingNumber(after.cell(Column::PX, r));
        change.priceMoved = change.oldPrice != change.newPrice;
        diff.changed.push_back(std::move(change));
    }
    for (const auto& [key, rows] : byKey) {
        diff.removed.insert(diff.removed.end(),
                            rows.old.begin() + static_cast<std::ptrdiff_t>(rows.matched),
                            rows.old.end());
    }
    std::sort(diff.removed.begin(), diff.removed.end());
    return diff;
}

double percentChange(double before, double after) {
    if (before == 0) {
        return after > 0 ? std::numeric_limits<double>::infinity()
                         : -std::numeric_limits<double>::infinity();
    }
    return (after - before) / std::fabs(before) * 100.0;
}

std::string percentText(double before, double after) {
    if (before == 0) return "from 0";
    // Beyond a billion percent, a price is absurd: in figures it would run past any line.
    const double percent = percentChange(before, after);
    char buf[64];
    std::snprintf(buf, sizeof buf, std::fabs(percent) < 1e9 ? "%+.1f%%" : "%+.2e%%", percent);
    return buf;
}

std::vector<const RowChange*> priceChangesInOrder(const RegisterDiff& diff) {
    std::vector<const RowChange*> out;
    for (const RowChange& c : diff.changed) {
        if (c.priceMoved) out.push_back(&c);
    }
    std::stable_sort(out.begin(), out.end(), [](const RowChange* a, const RowChange* b) {
        const double pa = percentChange(a->oldPrice, a->newPrice);
        const double pb = percentChange(b->oldPrice, b->newPrice);
        if (pa != pb) return pa > pb;
        return a->newPrice - a->oldPrice > b->newPrice - b->oldPrice;
    });
    return out;
}

namespace {

// `Amoxil 500 mg (ID 12/2005)`, with control bytes escaped.
std::string product(const RegisterText& reg, std::size_t row) {
    return shown(reg.cell(Column::TX, row)) + " (ID " + shown(reg.cell(Column::ID, row)) + ")";
}

std::string quoted(std::string_view text) {
    return "\"" + shown(text) + "\"";
}

// The changed cells to list beside the price changes: all but a price that moved.
template <typename Take>
void otherCells(const RowChange& change, Take take) {
    for (const CellChange& cell : change.cells) {
        if (cell.column == Column::PX && change.priceMoved) continue;
        take(cell);
    }
}

std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string describeDiff(const RegisterDiff& diff, const RegisterText& before,
                         const RegisterText& after) {
    std::string out = rowCount(diff.added.size()) + " added, " + rowCount(diff.removed.size()) +
                      " removed, " + rowCount(diff.changed.size()) + " changed, " +
                      plural(diff.priceChanges(), "price change", "price changes") + "\n";
    const auto prices = priceChangesInOrder(diff);
    if (!prices.empty()) {
        out += "\nPrice changes:\n";
        for (const RowChange* c : prices) {
            out += "  " + product(after, c->newRow) + ": " +
                   shown(before.cell(Column::PX, c->oldRow)) + " \xE2\x86\x92 " +
                   shown(after.cell(Column::PX, c->newRow)) + " (" +
                   percentText(c->oldPrice, c->newPrice) + ")\n";
        }
    }
    auto rows = [&](const char* title, const std::vector<std::size_t>& which,
                    const RegisterText& reg) {
        if (which.empty()) return;
        out += std::string("\n") + title + ":\n";
        for (std::size_t r : which) {
            out += "  row " + std::to_string(r) + ": " + product(reg, r);
            if (!reg.cell(Column::PX, r).empty())
                out += ", price " + shown(reg.cell(Column::PX, r));
            out += "\n";
        }
    };
    rows("Added", diff.added, after);
    rows("Removed", diff.removed, before);
    bool titled = false;
    for (const RowChange& change : diff.changed) {
        otherCells(change, [&](const CellChange& cell) {
            if (!titled) out += "\nOther changes:\n";
            titled = true;
            out += "  row " + std::to_string(change.newRow) + ": " + product(after, change.newRow) +
                   ": " + std::string(columnName(cell.column)) + " " + quoted(cell.before) +
                   " \xE2\x86\x92 " + quoted(cell.after) + "\n";
        });
    }
    return out;
}

std::string diffCsv(const RegisterDiff& diff, const RegisterText& before,
                    const RegisterText& after) {
    std::string out = "change,ID,TX,column,old,new\r\n";
    auto line = [&](std::string_view change, const RegisterText& reg, std::size_t row,
                    std::string_view column, std::string_view old, std::string_view now) {
        out += change;
        for (std::string_view field :
             {reg.cell(Column::ID, row), reg.cell(Column::TX, row), column, old, now}) {
            out += ',';
            out += csv::quote(field);
        }
        out += "\r\n";
    };
    for (const RowChange* c : priceChangesInOrder(diff)) {
        line("changed", after, c->newRow, "PX", before.cell(Column::PX, c->oldRow),
             after.cell(Column::PX, c->newRow));
    }
    for (std::size_t r : diff.added)
        line("added", after, r, "", "", "");
    for (std::size_t r : diff.removed)
        line("removed", before, r, "", "", "");
    for (const RowChange& change : diff.changed) {
        otherCells(change, [&](const CellChange& cell) {
            line("changed", after, change.newRow, columnName(cell.column), cell.before, cell.after);
        });
    }
    return out;
}

}  // namespace vadem::data
