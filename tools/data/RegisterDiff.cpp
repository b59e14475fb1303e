#include "data/RegisterDiff.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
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
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, price).ptr;
    addPart(key, std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

// The steps of pairing the rows of one product, strictest first: the key a row is paired
// by in each, or nothing when the step does not apply to it.
enum class Step { Gtin, Cells, NamePackPrice, Name, PackPrice, Rest };
constexpr Step kSteps[] = {Step::Gtin, Step::Cells,     Step::NamePackPrice,
                           Step::Name, Step::PackPrice, Step::Rest};

std::optional<std::string> stepKey(Step step, const RegisterText& reg, std::size_t row,
                                   const std::string& product) {
    std::string key;
    addPart(key, product);
    switch (step) {
        case Step::Gtin: {
            const std::string gtin = folded(reg.gtinOf(row));
            if (gtin.empty()) return std::nullopt;
            addPart(key, gtin);
            break;
        }
        case Step::Cells:
            for (Column c : kAllColumns)
                addPart(key, reg.cell(c, row));
            break;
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
        case Step::Rest:
            break;
    }
    return key;
}

// The rows holding any text, in the order of their cells (then of their rows, which only
// tells identical rows apart): what is paired never depends on where a row stands.
std::vector<std::size_t> productsInOrder(const RegisterText& reg) {
    std::vector<std::size_t> rows;
    for (std::size_t r = 1; r <= reg.rows(); ++r) {
        if (!blankRow(reg, r)) rows.push_back(r);
    }
    std::sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
        for (Column c : kAllColumns) {
            const int order = reg.cell(c, a).compare(reg.cell(c, b));
            if (order != 0) return order < 0;
        }
        const int order = reg.gtinOf(a).compare(reg.gtinOf(b));
        return order != 0 ? order < 0 : a < b;
    });
    return rows;
}

// The row of `after` each row of `before` is paired with (0: none), index 0 unused.
std::vector<std::size_t> pairRows(const RegisterText& before, const RegisterText& after) {
    const std::vector<std::size_t> oldRows = productsInOrder(before);
    const std::vector<std::size_t> newRows = productsInOrder(after);
    std::vector<std::string> oldProduct(before.rows() + 1), newProduct(after.rows() + 1);
    for (std::size_t r : oldRows)
        oldProduct[r] = identity(before, r);
    for (std::size_t r : newRows)
        newProduct[r] = identity(after, r);

    std::vector<std::size_t> partnerOfOld(before.rows() + 1, 0), partnerOfNew(after.rows() + 1, 0);
    struct Waiting {
        std::vector<std::size_t> rows;  // unpaired rows of `before`, in the order of their cells
        std::size_t next = 0;           // the first of them not yet taken in this step
    };
    std::unordered_map<std::string, Waiting> waiting;
    for (Step step : kSteps) {
        waiting.clear();
        for (std::size_t r : oldRows) {
            if (partnerOfOld[r] != 0) continue;
            if (auto key = stepKey(step, before, r, oldProduct[r]))
                waiting[std::move(*key)].rows.push_back(r);
        }
        if (waiting.empty()) continue;
        // The k-th row of `after` with a key takes the k-th row of `before` with it.
        for (std::size_t r : newRows) {
            if (partnerOfNew[r] != 0) continue;
            auto key = stepKey(step, after, r, newProduct[r]);
            if (!key) continue;
            auto it = waiting.find(*key);
            if (it == waiting.end() || it->second.next == it->second.rows.size()) continue;
            const std::size_t old = it->second.rows[it->second.next++];
            partnerOfOld[old] = r;
            partnerOfNew[r] = old;
        }
    }
    return partnerOfOld;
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
