// diff of two 13,000-row registers: the sample register, filled up to 13,000 products,
// against a copy with the changes of a register update (prices moved, products cancelled and new,
// companies renamed), beside the same-run reference of reading one register from its files, which
// the command does twice before it compares. The register is data/ of the build folder unless
// VADEM_BENCH_DATA names another.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "catalogue/DrugTableLoader.h"
#include "data/RegisterDiff.h"

namespace {

using vadem::Column;
using vadem::data::RegisterText;

std::string dataFolder() {
    const char* env = std::getenv("VADEM_BENCH_DATA");
    return env ? env : VADEM_DEFAULT_DATA;
}

RegisterText load() {
    vadem::DrugTable table;
    auto result = vadem::loadDrugTable(dataFolder(), table);
    if (!result.ok())
        throw std::runtime_error("cannot load the register:\n" + result.error().message);
    return vadem::data::registerText(table);
}

// Products named `name` 0, 1, ... until the register has all 13,000 rows.
void fill(RegisterText& reg, const std::string& name, int firstId) {
    for (int k = 0; reg.rows() < vadem::kRowCount; ++k) {
        for (Column c : vadem::kAllColumns) {
            reg.columns[static_cast<std::size_t>(c)].push_back(
                c == Column::TX   ? name + " " + std::to_string(k)
                : c == Column::ID ? std::to_string(firstId + k)
                : c == Column::PX ? "12.50"
                                  : "x");
        }
    }
}

// The update of a full register: every 20th price up by a tenth, every 100th product
// cancelled, every 50th company renamed, and new products in the rows this frees.
RegisterText updated(const RegisterText& old) {
    RegisterText reg;
    for (std::size_t r = 1; r <= old.rows(); ++r) {
        if (r % 100 == 0) continue;
        for (Column c : vadem::kAllColumns) {
            std::string cell(old.cell(c, r));
            if (c == Column::PX && r % 20 == 0) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.2f", 1.1 * std::atof(cell.c_str()));
                cell = buf;
            }
            if (c == Column::CX && r % 50 == 0) cell += " (renamed)";
            reg.columns[static_cast<std::size_t>(c)].push_back(std::move(cell));
        }
    }
    fill(reg, "New product", 900000);
    return reg;
}

void BM_ReadOneRegister(benchmark::State& state) {
    for (auto _ : state) {
        RegisterText reg = load();
        benchmark::DoNotOptimize(reg.columns[0].data());
    }
}
BENCHMARK(BM_ReadOneRegister)->Unit(benchmark::kMillisecond);

// What the program's start-up reads on its reader thread: the table alone, in fresh memory.
void BM_ReadTheTable(benchmark::State& state) {
    for (auto _ : state) {
        auto table = std::make_unique<vadem::DrugTable>();
        if (!vadem::loadDrugTable(dataFolder(), *table).ok())
            throw std::runtime_error("cannot load the register");
        benchmark::DoNotOptimize(table.get());
    }
}
BENCHMARK(BM_ReadTheTable)->Unit(benchmark::kMillisecond);

void BM_DiffAndReport(benchmark::State& state) {
    RegisterText before = load();
    fill(before, "Product", 800000);
    const RegisterText after = updated(before);
    std::size_t differences = 0;
    for (auto _ : state) {
        const auto diff = vadem::data::diffRegisters(before, after);
        const std::string report = vadem::data::describeDiff(diff, before, after);
        differences = diff.added.size() + diff.removed.size() + diff.changed.size();
        benchmark::DoNotOptimize(report.data());
    }
    state.counters["rows_old"] = static_cast<double>(before.rows());
    state.counters["rows_new"] = static_cast<double>(after.rows());
    state.counters["differing_rows"] = static_cast<double>(differences);
}
BENCHMARK(BM_DiffAndReport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
