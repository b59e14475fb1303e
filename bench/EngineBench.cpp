// The engine measured against two peers in the same binary: SQLite doing the same work
// over an in-memory table of the same rows (prepared statement, stepped to the end), and
// the floor: copying the bytes the scan reads (for columns of empty cells, looking at each
// cell's length once). bench/report.py turns the figures into ratios. The register is data/ of
// the build folder unless VADEM_BENCH_DATA names another.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/DrugTableLoader.h"
#include "search/AlternativeScans.h"
#include "search/CategoryScans.h"
#include "search/CompanyScans.h"
#include "search/FinderScans.h"
#include "search/NameScans.h"
#include "search/PriceScans.h"
#include "search/SearchIndex.h"
#include "search/TextRules.h"

namespace {

using vadem::Column;
using vadem::search::Rows;
using vadem::search::SearchIndex;

// The register's folder: VADEM_BENCH_DATA when it is set, else the data folder fixed at build
// time.
std::string dataFolder() {
    const char* env = std::getenv("VADEM_BENCH_DATA");
    return env ? env : VADEM_DEFAULT_DATA;
}

// One register shared by every benchmark: the loaded table, its search index, and an in-memory
// SQLite table d of the same rows, where r is the table's row number, so both sides number rows
// alike.
struct Register {
    vadem::DrugTable table;
    std::unique_ptr<SearchIndex> index;
    sqlite3* db = nullptr;

    // Loading throws when the register cannot be read. The inserts run in one transaction, so the
    // 13,000 rows commit once, and one prepared statement is reset and rebound for each row.
    Register() {
        auto result = vadem::loadDrugTable(dataFolder(), table);
        if (!result.ok())
            throw std::runtime_error("cannot load the register:\n" + result.error().message);
        index = std::make_unique<SearchIndex>(table);
        sqlite3_open(":memory:", &db);
        exec("CREATE TABLE d(r INTEGER PRIMARY KEY, gx, tx, px, rx, pak, colx, lic, id, ut, cx)");
        exec("BEGIN");
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO d VALUES(?,?,?,?,?,?,?,?,?,?,?)", -1, &ins, nullptr);
        for (int r = 1; r <= vadem::kRowCount; ++r) {
            sqlite3_bind_int(ins, 1, r);
            // Values are bound from position 2 in kAllColumns order, so the names in CREATE TABLE
            // match their cells only while kAllColumns lists the columns in that order.
            int i = 2;
            for (Column c : vadem::kAllColumns) {
                const std::string_view v = table.cell(c, r);
                // SQLITE_STATIC means SQLite does not copy the cell; the cell stays valid because
                // the table lives in this same object as the database.
                sqlite3_bind_text(ins, i++, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
            }
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        exec("COMMIT");
    }
    // Runs SQL that returns no rows. On failure it frees SQLite's message and throws it, or "?"
    // when SQLite gives none.
    void exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(msg);
        }
    }
};

// Built on the first call and kept to the end. searches() makes that call inside main's try, so a
// register that fails to load ends the program with status 1 before any benchmark runs.
Register& reg() {
    static Register r;
    return r;
}

// The pattern for a part anywhere in a cell: "am" becomes "%am%". SQLite's LIKE ignores ASCII case
// by default.
std::string like(std::string_view part) {
    return "%" + std::string(part) + "%";
}

// One search as the three contestants run it.
struct Search {
    std::string name;
    std::string query;  // what the user typed, for the report
    // Runs the search on the index and returns the count of rows found; it captures what it needs,
    // so each call repeats the same work.
    std::function<std::size_t()> ours;
    std::string sql;
    std::vector<std::string> params;   // bound as text, in order
    std::vector<Column> floorColumns;  // the columns the scan reads
};

// The counter rows is the last call's count, to be set beside SQLite's.
void runOurs(benchmark::State& state, const Search& s) {
    std::size_t n = 0;
    for (auto _ : state) {
        n = s.ours();
        benchmark::DoNotOptimize(n);
    }
    state.counters["rows"] = static_cast<double>(n);
}

// The statement is prepared once, outside the timing. Each iteration resets it, binds the
// parameters again and steps through every row, keeping r. A statement that fails to prepare marks
// the benchmark as skipped with SQLite's message.
void runSqlite(benchmark::State& state, const Search& s) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(reg().db, s.sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(reg().db));
        return;
    }
    std::vector<int> rows;
    for (auto _ : state) {
        rows.clear();
        sqlite3_reset(st);
        for (std::size_t i = 0; i < s.params.size(); ++i) {
            // Length -1 makes SQLite read up to the terminating NUL. SQLITE_STATIC holds because
            // the strings live in the static list that main keeps.
            sqlite3_bind_text(st, static_cast<int>(i + 1), s.params[i].c_str(), -1, SQLITE_STATIC);
        }
        while (sqlite3_step(st) == SQLITE_ROW)
            rows.push_back(sqlite3_column_int(st, 0));
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    sqlite3_finalize(st);
}

// Sums the folded columns' sizes once to size the buffer, then each iteration copies every
// column's bytes into it end to end. ClobberMemory keeps the copies from being dropped, and the
// bytes processed give the throughput.
void runFloor(benchmark::State& state, const Search& s) {
    std::size_t total = 0;
    for (Column c : s.floorColumns)
        total += reg().index->folded(c).bytes().size();
    std::string buffer(total, '\0');
    for (auto _ : state) {
        char* out = buffer.data();
        for (Column c : s.floorColumns) {
            std::string_view b = reg().index->folded(c).bytes();
            std::memcpy(out, b.data(), b.size());
            out += b.size();
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(total));
}

// The floor of a column of empty cells: looking at each of the 13,000 cells' lengths once
// (counting the cells that hold text); its bytes alone, 13,000 line ends, copy in a tenth
// of a microsecond, no floor for a scan that must find every cell empty. The counter
// `rows` is the cells holding text: report.py takes this floor where there are none.
void runLengths(benchmark::State& state, const Search& s) {
    const vadem::DrugTable& table = reg().table;
    std::size_t held = 0;
    for (auto _ : state) {
        held = 0;
        for (Column c : s.floorColumns) {
            for (int r = 1; r <= vadem::kRowCount; ++r)
                held += table.cell(c, r).empty() ? 0 : 1;
        }
        benchmark::DoNotOptimize(held);
    }
    state.counters["rows"] = static_cast<double>(held);
}

std::size_t count(const Rows& r) {
    return r.size();
}
// Some scans answer with an optional; an empty one counts as no rows.
std::size_t count(const std::optional<Rows>& r) {
    return r ? r->size() : 0;
}

// Each entry holds a name, the typed query, ours, the SQL peer with its bound parameters, and the
// columns the floor reads. ix is captured by reference because reg() outlives the list.
std::vector<Search> searches() {
    namespace s = vadem::search;
    const SearchIndex& ix = *reg().index;
    std::vector<Search> all;
    auto add = [&](std::string name, std::string query, std::function<std::size_t()> ours,
                   std::string sql, std::vector<std::string> params, std::vector<Column> cols) {
        all.push_back({std::move(name), std::move(query), std::move(ours), std::move(sql),
                       std::move(params), std::move(cols)});
    };
    // One letter, two letters, a typical name part and a part that matches nothing.
    const std::vector<std::string> trade = {"a", "am", "amox", "zqxj"};
    const std::vector<std::string> generic = {"a", "ol", "cillin", "zqxj"};
    const std::vector<std::string> company = {"a", "ph", "pharma", "zqxj"};
    for (const auto& q : trade) {
        add("trade name", q, [&ix, q] { return count(s::tradeNameRows(ix, q, s::kEveryForm)); },
            "SELECT r FROM d WHERE tx LIKE ?", {like(q)}, {Column::TX});
        // On the SQL side the form "tab" becomes a second LIKE on the trade name.
        add("trade name in tab", q, [&ix, q] { return count(s::tradeNameRows(ix, q, "tab")); },
            "SELECT r FROM d WHERE tx LIKE ? AND tx LIKE '%tab%'", {like(q)}, {Column::TX});
        add("trade segments", q,
            [&ix, q] {
                // The SQL peer tests only the first two parts, q and "e", each anywhere in the
                // trade name.
                return count(s::segmentRows(ix, Column::TX, 1, {q, "e", ""}));
            },
            "SELECT r FROM d WHERE tx LIKE ? AND tx LIKE '%e%'", {like(q)}, {Column::TX});
        // Its SQL peer asks for a nonempty trade name, a price read as a number from 5 to 15, and
        // the letters.
        add("price range + letters", q,
            [&ix, q] { return count(s::pricedAround(ix, 10, 5, std::string_view(q))); },
            "SELECT r FROM d WHERE tx <> '' AND CAST(px AS REAL) BETWEEN 5 AND 15 AND tx LIKE ?",
            {like(q)}, {Column::TX, Column::PX});
    }
    for (const auto& q : generic) {
        add("generic name", q, [&ix, q] { return count(s::genericNameRows(ix, q, s::kEveryForm)); },
            "SELECT r FROM d WHERE gx LIKE ?", {like(q)}, {Column::GX});
        add("generic part + trade part", q,
            [&ix, q] { return count(s::combinedPartRows(ix, q, "a")); },
            "SELECT r FROM d WHERE tx LIKE '%a%' AND gx LIKE ?", {like(q)},
            {Column::GX, Column::TX});
        add("generic segments", q,
            [&ix, q] {
                return count(s::segmentRows(ix, Column::GX, 2, {q, "i", "n"}));
            },
            "SELECT r FROM d WHERE gx LIKE ? AND gx LIKE '%i%' AND gx LIKE '%n%'", {like(q)},
            {Column::GX});
        add("alternative letters", q,
            [&ix, q] { return count(s::tradeLettersInGenericRows(ix, "a", q)); },
            "SELECT r FROM d WHERE tx LIKE '%a%' AND gx LIKE ?", {like(q)},
            {Column::GX, Column::TX});
    }
    for (const auto& q : company) {
        add("company part", q, [&ix, q] { return count(s::companyContaining(ix, q)); },
            "SELECT r FROM d WHERE cx LIKE ?", {like(q)}, {Column::CX});
    }
    // Registration ids must match from their start, so the pattern is q followed by % alone.
    for (const auto& q : std::vector<std::string>{"1", "12", "1234", "zz"}) {
        add("registration id", q, [&ix, q] { return count(s::registrationIdBeginningWith(ix, q)); },
            "SELECT r FROM d WHERE id LIKE ?", {q + "%"}, {Column::ID});
    }
    for (const auto& q : std::vector<std::string>{"7", "12.5", "0", "99999"}) {
        // The number is parsed once here, outside the timed call; the SQL casts both the price and
        // the query to REAL.
        double v = s::leadingNumber(q);
        add("price", q, [&ix, v] { return count(s::pricedAt(ix, v, s::kEveryForm)); },
            "SELECT r FROM d WHERE tx <> '' AND CAST(px AS REAL) = CAST(? AS REAL)", {q},
            {Column::PX, Column::TX});
    }
    for (const auto& q : std::vector<std::string>{"1995", "2010", "1983", "1850"}) {
        add("year", q, [&ix, q] { return count(s::registeredInYear(ix, q)); },
            "SELECT r FROM d WHERE rx LIKE ?", {like(q)}, {Column::RX});
    }
    add("hospitals", "Hospital", [&ix] { return count(s::hospitalProducts(ix)); },
        "SELECT r FROM d WHERE tx LIKE '%hospital%'", {}, {Column::TX});
    add("all drugs", "", [&ix] { return count(s::allProducts(ix)); },
        "SELECT r FROM d WHERE tx <> ''", {}, {Column::TX});
    add("finder", "B tab", [&ix] { return count(s::finderProducts(ix, "B", "tab")); },
        "SELECT r FROM d WHERE substr(tx, 1, 1) = 'B' AND tx LIKE '%tab%'", {}, {Column::TX});
    // The SQL counts the '+' signs in the generic name without its last character. "a+b" leaves
    // "a+", one sign, so the row is kept; "a+b+c" leaves "a+b+", two signs, so it is dropped.
    add("ingredients <= 2", "", [&ix] { return count(s::ingredientCountRows(ix, 1)); },
        "SELECT r FROM d WHERE gx <> '' AND length(substr(gx, 1, length(gx) - 1)) - "
        "length(replace(substr(gx, 1, length(gx) - 1), '+', '')) <= 1",
        {}, {Column::GX});
    // The generic name and the trade name come from the register itself, rows 1 and 5000.
    std::string someGeneric(reg().table.cell(Column::GX, 1));
    add("alternatives tab/cap", someGeneric,
        [&ix, someGeneric] { return count(s::formGroupRows(ix, 1, someGeneric)); },
        "SELECT r FROM d WHERE gx = ? AND (tx LIKE '%tab%' OR tx LIKE '%cap%')", {someGeneric},
        {Column::GX, Column::TX});
    std::string someName(reg().table.cell(Column::TX, 5000));
    // The lookup's result is reported as its count; the SQL peer gives the largest row holding
    // exactly that name.
    add("trade-name lookup", someName,
        [someName] { return static_cast<std::size_t>(reg().table.lookupTradeName(someName)); },
        "SELECT max(r) FROM d WHERE tx = ?", {someName}, {Column::TX});
    return all;
}

// Reloads the register into the same table each iteration; ok() is kept so the load is not
// optimised away.
void loadTenFiles(benchmark::State& state) {
    vadem::DrugTable table;
    for (auto _ : state) {
        auto result = vadem::loadDrugTable(dataFolder(), table);
        benchmark::DoNotOptimize(result.ok());
    }
}

// Builds an index over the shared table each iteration; it is destroyed inside the loop, so its
// freeing is timed too.
void buildIndex(benchmark::State& state) {
    for (auto _ : state) {
        SearchIndex ix(reg().table);
        benchmark::DoNotOptimize(&ix);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Initialize comes first, so Google Benchmark's own flags are taken out of argv.
    benchmark::Initialize(&argc, argv);
    // Static because every registered benchmark holds a reference to an element, so the list must
    // not be resized after registration and must outlive RunSpecifiedBenchmarks.
    static std::vector<Search> all;
    try {
        all = searches();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_engine: %s\n", e.what());
        return 1;
    }
    for (const Search& s : all) {
        // Names read like "trade name [am]/ours". Each search gets four contestants: ours, sqlite,
        // floor and lengths.
        std::string base = s.name + " [" + s.query + "]";
        benchmark::RegisterBenchmark((base + "/ours").c_str(), runOurs, std::cref(s))
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((base + "/sqlite").c_str(), runSqlite, std::cref(s))
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((base + "/floor").c_str(), runFloor, std::cref(s))
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((base + "/lengths").c_str(), runLengths, std::cref(s))
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("load ten files/ours", loadTenFiles)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("build search index/ours", buildIndex)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
