#include "data/RegisterDiff.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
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

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A trade name or pack size as a person reads it: letter case, blanks at either end and
// runs of blanks aside.
std::string folded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool gap = false;
    for (char c : text) {
        if (blank(c)) {
            gap = !out.empty();
            continue;
        }
        if (gap) out += ' ';
        gap = false;
        out += search::foldAscii(c);
    }
    return out;
}

// Appends `part` so that no two sequences of parts read alike: its length, then the bytes.
void addPart(std::string& key, std::string_view part) {
    key += std::to_string(part.size());
    key += ':';
    key += part;
}

// The product a row is: its registration id, or for a row without one its trade name.
std::string identity(const RegisterText& reg, std::size_t row) {
    std::string id = registrationKey(reg.cell(Column::ID, row));
    if (!id.empty()) return "I" + id;
    return "T" + folded(reg.cell(Column::TX, row));
}

void addPackAndPrice(std::string& key, const RegisterText& reg, std::size_t row) {
    addPart(key, folded(reg.cell(Column::PakX, row)));
    // By value, as prices are compared: 15.0 is 15.00.
    double price = search::leadingNumber(reg.cell(Column::PX, row));
    if (price == 0) price = 0;  // -0 is 0
    char bytes[sizeof price];
    std::memcpy(bytes, &price, sizeof price);
    addPart(key, std::string_view(bytes, sizeof bytes));
}

// The steps of pairing the rows of one product, strictest first.
enum class Step { Gtin, Cells, NamePackPrice, Name, PackPrice, Rest };
constexpr Step kSteps[] = {Step::Gtin, Step::Cells,     Step::NamePackPrice,
                           Step::Name, Step::PackPrice, Step::Rest};

// The key a row is paired by in `step`, or nothing when the step does not apply to it.
std::optional<std::string> stepKey(Step step, const RegisterText& reg, std::size_t row) {
    std::string key;
    switch (step) {
        case Step::Gtin: {
            const std::string gtin = folded(reg.gtinOf(row));
            if (gtin.empty()) return std::nullopt;
            addPart(key, gtin);
            break;
        }
        case Step::NamePackPrice:
            addPart(key, folded(reg.cell(Column::TX, row)));
            addPackAndPrice(key, reg, row);
            break;
        case Step::Name:
            addPart(key, folded(reg.cell(Column::TX, row)));
            break;
        case Step::PackPrice:
            addPackAndPrice(key, reg, row);
            break;
        case Step::Cells:  // paired by pairSameCells, without a key
        case Step::Rest:
            break;
    }
    return key;
}

int compareCells(const RegisterText& x, std::size_t a, const RegisterText& y, std::size_t b) {
    for (Column c : kAllColumns) {
        const int order = x.cell(c, a).compare(y.cell(c, b));
        if (order != 0) return order;
    }
    return 0;
}

// Sorts `rows` in the order of their cells (then of their rows, which only tells identical
// rows apart): what is paired never depends on where a row stands.
void sortByCells(const RegisterText& reg, std::vector<std::size_t>& rows) {
    std::sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
        int order = compareCells(reg, a, reg, b);
        if (order == 0) order = reg.gtinOf(a).compare(reg.gtinOf(b));
        return order != 0 ? order < 0 : a < b;
    });
}

// The rows of one product in either register.
struct Product {
    std::vector<std::size_t> old, now;
};

// Who is paired with whom, by row (0: no one; index 0 unused).
struct Partners {
    std::vector<std::size_t> ofOld, ofNew;
    void pair(std::size_t old, std::size_t now) {
        ofOld[old] = now;
        ofNew[now] = old;
    }
};

// Pairs the unpaired rows of `p` whose cells are the same: both sides are in the order of
// their cells, so one walk through them finds those, the k-th with the k-th.
void pairSameCells(const RegisterText& before, const RegisterText& after, const Product& p,
                   Partners& partners) {
    std::size_t i = 0, j = 0;
    while (i < p.old.size() && j < p.now.size()) {
        const std::size_t a = p.old[i], b = p.now[j];
        if (partners.ofOld[a] != 0) {
            ++i;
            continue;
        }
        if (partners.ofNew[b] != 0) {
            ++j;
            continue;
        }
        // The row that sorts first has no match left on the other side.
        const int order = compareCells(before, a, after, b);
        if (order == 0) partners.pair(a, b);
        if (order <= 0) ++i;
        if (order >= 0) ++j;
    }
}

// Pairs the rows of a product that either register holds more than once, step by step.
void pairProduct(const RegisterText& before, const RegisterText& after, Product& p,
                 Partners& partners) {
    sortByCells(before, p.old);
    sortByCells(after, p.now);
    struct Waiting {
        std::vector<std::size_t> rows;  // unpaired rows of `before`, in the order of their cells
        std::size_t next = 0;           // the first of them not yet taken in this step
    };
    std::unordered_map<std::string, Waiting> waiting;
    for (Step step : kSteps) {
        if (step == Step::Cells) {
            pairSameCells(before, after, p, partners);
            continue;
        }
        waiting.clear();
        for (std::size_t r : p.old) {
            if (partners.ofOld[r] != 0) continue;
            if (auto key = stepKey(step, before, r)) waiting[std::move(*key)].rows.push_back(r);
        }
        if (waiting.empty()) continue;
        // The k-th row of `after` with a key takes the k-th row of `before` with it.
        for (std::size_t r : p.now) {
            if (partners.ofNew[r] != 0) continue;
            auto key = stepKey(step, after, r);
            if (!key) continue;
            auto it = waiting.find(*key);
            if (it == waiting.end() || it->second.next == it->second.rows.size()) continue;
            partners.pair(it->second.rows[it->second.next++], r);
        }
    }
}

// The row of `after` each row of `before` is paired with (0: none), index 0 unused.
std::vector<std::size_t> pairRows(const RegisterText& before, const RegisterText& after) {
    // Each product is numbered from 1 when first seen; a row's product is its number.
    std::unordered_map<std::string, std::size_t> numbers;
    numbers.reserve(before.rows() + after.rows());
    auto numbered = [&](const RegisterText& reg) {
        std::vector<std::size_t> of(reg.rows() + 1, 0);
        for (std::size_t r = 1; r <= reg.rows(); ++r) {
            if (!blankRow(reg, r))
                of[r] = numbers.try_emplace(identity(reg, r), numbers.size() + 1).first->second;
        }
        return of;
    };
    const std::vector<std::size_t> oldProduct = numbered(before);
    const std::vector<std::size_t> newProduct = numbered(after);
    // Per product, how many rows either register holds and the last of them: a product of
    // one row in each, as most are, is paired without more ado.
    std::vector<std::size_t> oldCount(numbers.size() + 1, 0), newCount(numbers.size() + 1, 0);
    std::vector<std::size_t> oldRow(numbers.size() + 1, 0), newRow(numbers.size() + 1, 0);
    for (std::size_t r = 1; r < oldProduct.size(); ++r) {
        ++oldCount[oldProduct[r]];
        oldRow[oldProduct[r]] = r;
    }
    for (std::size_t r = 1; r < newProduct.size(); ++r) {
        ++newCount[newProduct[r]];
        newRow[newProduct[r]] = r;
    }
    Partners partners{std::vector<std::size_t>(before.rows() + 1, 0),
                      std::vector<std::size_t>(after.rows() + 1, 0)};
    std::unordered_map<std::size_t, Product> several;
    for (std::size_t p = 1; p <= numbers.size(); ++p) {
        if (oldCount[p] == 1 && newCount[p] == 1) partners.pair(oldRow[p], newRow[p]);
    }
    for (std::size_t r = 1; r < oldProduct.size(); ++r) {
        const std::size_t p = oldProduct[r];
        if (p != 0 && newCount[p] > 0 && (oldCount[p] > 1 || newCount[p] > 1))
            several[p].old.push_back(r);
    }
    for (std::size_t r = 1; r < newProduct.size(); ++r) {
        const std::size_t p = newProduct[r];
        if (p != 0 && oldCount[p] > 0 && (oldCount[p] > 1 || newCount[p] > 1))
            several[p].now.push_back(r);
    }
    for (auto& [number, product] : several)
        pairProduct(before, after, product, partners);
    return std::move(partners.ofOld);
}

}  // namespace

std::string registrationKey(std::string_view id) {
    std::string text;
    text.reserve(id.size());
    for (char c : id) {
        if (!blank(c)) text += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A zero that starts a number and is not its last digit only pads it.
        const bool starts = out.empty() || !digit(out.back());
        if (text[i] == '0' && starts && i + 1 < text.size() && digit(text[i + 1])) continue;
        out += text[i];
    }
    return out;
}

RegisterDiff diffRegisters(const RegisterText& before, const RegisterText& after) {
    const std::vector<std::size_t> partner = pairRows(before, after);
    std::vector<bool> taken(after.rows() + 1, false);
    RegisterDiff diff;
    for (std::size_t old = 1; old <= before.rows(); ++old) {
        const std::size_t r = partner[old];
        if (r == 0) {
            if (!blankRow(before, old)) diff.removed.push_back(old);
            continue;
        }
        taken[r] = true;
        RowChange change;
        change.oldRow = old;
        change.newRow = r;
        for (Column c : kAllColumns) {
            const std::string_view a = before.cell(c, old);
            const std::string_view b = after.cell(c, r);
            if (a != b) change.cells.push_back({c, std::string(a), std::string(b)});
        }
        if (change.cells.empty()) continue;
        change.oldPrice = search::leadingNumber(before.cell(Column::PX, old));
        change.newPrice = search::leadingNumber(after.cell(Column::PX, r));
        change.priceMoved = change.oldPrice != change.newPrice;
        diff.changed.push_back(std::move(change));
    }
    for (std::size_t r = 1; r <= after.rows(); ++r) {
        if (!taken[r] && !blankRow(after, r)) diff.added.push_back(r);
    }
    std::sort(diff.changed.begin(), diff.changed.end(),
              [](const RowChange& a, const RowChange& b) { return a.newRow < b.newRow; });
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
