#include "ui/program/RegisterUpdate.h"

#include <future>
#include <sstream>
#include <utility>

#include "base/Paths.h"
#include "catalogue/Cp1256.h"
#include "catalogue/DrugTableLoader.h"
#include "catalogue/RecordFile.h"
#include "data/RegisterDiff.h"
#include "data/RegisterFolder.h"
#include "files/Files.h"

namespace vadem::ui {
namespace fs = std::filesystem;

namespace {

std::string sentences(const files::Report& report) {
    std::string out;
    for (const auto& note : report.notes)
        out += note + "\n";
    for (const auto& warning : report.warnings)
        out += "warning: " + warning + "\n";
    return out;
}

// The ten files of the register in `dir`, as they are.
Result<std::vector<std::string>> rawFiles(const fs::path& dir) {
    const std::vector<std::string> names = dataFileNames();
    std::vector<std::string> bytes(names.size());
    std::string problem;
    auto read = files::readFolder(dir, names, record_file::kMaxFileBytes,
                                  [&](std::size_t i, const Result<files::FileView>& file) {
                                      if (!file) {
                                          problem += names[i] + ": " + file.error().message + "\n";
                                          return;
                                      }
                                      bytes[i] = std::string(file->bytes);
                                  });
    if (!read) return fail(pathToUtf8(dir) + ": " + read.error().message);
    if (!problem.empty()) return fail(pathToUtf8(dir) + ":\n" + problem);
    return bytes;
}

// Replaces the register folder `dir` with the ten files `bytes` (in dataFileNames() order).
Result<files::Report> replaceWith(files::Replacement& replacement,
                                  const std::vector<std::string>& bytes) {
    const std::vector<std::string> names = dataFileNames();
    return replacement.replace([&](const std::string& name) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) return bytes[i];
        }
        return std::string();
    });
}

// Both locks, on the register and on the one kept beside it, taken before anything is
// written: one update at a time, and no import meanwhile.
struct Locks {
    files::Replacement live;
    files::Replacement kept;
    std::string told;  // what their recoveries did
};

Result<Locks> lockBoth(const fs::path& dir);

// The price changes of `diff`, whose older register is `before`, largest rise first.
std::vector<PriceMove> movesOf(const data::RegisterText& before, const data::RegisterDiff& diff) {
    std::vector<PriceMove> out;
    for (const data::RowChange* c : data::priceChangesInOrder(diff)) {
        out.push_back({static_cast<int>(c->newRow), std::string(before.cell(Column::PX, c->oldRow)),
                       data::percentChange(c->oldPrice, c->newPrice)});
    }
    return out;
}

}  // namespace

fs::path previousOf(const fs::path& dir) {
    fs::path d = dir;
    if (d.filename().empty()) d = d.parent_path();  // "data/"
    d += ".previous";  // appended as the path's own characters, never narrowed
    return d;
}

namespace {

Result<Locks> lockBoth(const fs::path& dir) {
    const std::vector<std::string> names = dataFileNames();
    auto live = files::Replacement::begin(dir, names);
    if (!live) return live.error();
    auto kept = files::Replacement::begin(previousOf(dir), names);
    if (!kept) return kept.error();
    std::string told = sentences(live->recovery()) + sentences(kept->recovery());
    return Locks{std::move(*live), std::move(*kept), std::move(told)};
}

}  // namespace

Result<UpdatePreview> previewUpdate(const fs::path& file, const DrugTable& current,
                                    const data::SourceOptions& options, FileFindings* found) {
    std::ostringstream told;
    data::PublishedListMapper mapper(options);
    std::optional<data::ImportResult> imported =
        data::readRegisterFile(pathToUtf8(file), data::CsvEncoding::Detect, mapper, {}, told);
    if (found) {
        *found = FileFindings{mapper.header(),    mapper.ownColumns(), mapper.proposed(),
                              mapper.cleanable(), mapper.cuttable(),   mapper.cleanablePrices()};
    }
    if (!imported) return fail(told.str());
    if (imported->cells.rows() == 0) {
        return fail(pathToUtf8(file) +
                    " holds no data lines: it would leave an empty register. Nothing was changed.");
    }
    UpdatePreview p;
    p.file = file;
    p.readAs = imported->readAs();
    const data::RegisterText before = data::registerText(current);
    const data::RegisterText after = data::registerText(imported->cells);
    const data::RegisterDiff diff = data::diffRegisters(before, after);
    p.rows = imported->cells.rows();
    p.added = diff.added.size();
    p.removed = diff.removed.size();
    p.changed = diff.changed.size();
    p.pricesMoved = diff.priceChanges();
    p.moves = movesOf(before, diff);
    for (const data::RowChange* c : data::priceChangesInOrder(diff)) {
        const std::string_view oldPx = before.cell(Column::PX, c->oldRow);
        const std::string_view newPx = after.cell(Column::PX, c->newRow);
        p.priceLines.push_back(std::string(after.cell(Column::TX, c->newRow)) + "   " +
                               std::string(oldPx) + " -> " + std::string(newPx) + "   (" +
                               data::percentText(c->oldPrice, c->newPrice) + ")");
    }
    const std::string line = data::isWorkbookFile(file) ? "row " : "line ";
    for (const data::CleanedCell& c : mapper.changes()) {
        p.changedCells.push_back(line + std::to_string(c.line) + ", " + c.column + ": \"" +
                                 data::shown(c.before) + "\" -> \"" + data::shown(c.after) + "\"");
    }
    if (!mapper.ownColumns()) {
        p.header = mapper.header();
        p.mapping = mapper.mapping();
    }
    p.cells = std::move(imported->cells);
    return p;
}

Result<std::string> applyUpdate(const fs::path& dir, const data::EncodedRegister& cells,
                                std::optional<DrugTable>* replaced) {
    if (replaced) replaced->reset();
    auto locks = lockBoth(dir);
    if (!locks) return locks.error();
    files::Replacement& live = locks->live;
    files::Replacement& kept = locks->kept;
    std::string told = std::move(locks->told);
    // The register in use, whole, before either folder changes.
    auto current = rawFiles(live.dir());
    if (!current) return current.error();
    // Taken in while the disks flush, for the caller to compare with the register it holds.
    std::future<DrugTable> decoded;
    if (replaced) {
        decoded = std::async(std::launch::async, [&current] {
            DrugTable table;
            for (std::size_t i = 0; i < kAllColumns.size(); ++i)
                loadColumn(table, kAllColumns[i], (*current)[i]);
            return table;
        });
    }
    // The two folders are written side by side (each waits for its disk flushes); each is
    // replaced whole or not at all.
    auto keeping = std::async(std::launch::async, [&] { return replaceWith(kept, *current); });
    auto written =
        live.replace([&](const std::string& name) { return data::encodedFile(cells, name); });
    Result<files::Report> keptDone = keeping.get();
    DrugTable replacedTable = decoded.valid() ? decoded.get() : DrugTable{};
    if (!written) return written.error();
    told += sentences(*written);
    if (!keptDone) {
        told +=
            "warning: the register replaced could not be kept, so this update cannot be "
            "undone: " +
            keptDone.error().message + "\n";
    } else {
        told += sentences(*keptDone);
        if (replaced) *replaced = std::move(replacedTable);
    }
    return told;
}

DrugTable tableOf(const data::EncodedRegister& cells) {
    DrugTable table;
    const int n = static_cast<int>(cells.rows());
    for (Column c : kAllColumns) {
        const auto& column = cells.columns[static_cast<std::size_t>(c)];
        std::size_t size = 0;
        for (const std::string& cell : column)
            size += cp1256::decodedSize(cell);
        table.fillColumn(c, n, size, [&](int row, char* out) {
            return cp1256::decodeTo(out, column[static_cast<std::size_t>(row - 1)]);
        });
    }
    return table;
}

Result<std::string> undoUpdate(const fs::path& dir) {
    auto locks = lockBoth(dir);
    if (!locks) return locks.error();
    files::Replacement& live = locks->live;
    files::Replacement& kept = locks->kept;
    std::string told = std::move(locks->told);
    auto previous = rawFiles(kept.dir());
    if (!previous)
        return fail("there is no earlier register to put back (" + previous.error().message + ")");
    auto current = rawFiles(live.dir());
    if (!current) return current.error();
    auto back = replaceWith(live, *previous);
    if (!back) return back.error();
    told += sentences(*back);
    // The undone register becomes the kept one: undoing again redoes.
    auto swapped = replaceWith(kept, *current);
    if (!swapped)
        told += "warning: the register undone could not be kept: " + swapped.error().message + "\n";
    else
        told += sentences(*swapped);
    return told;
}

std::vector<PriceMove> pricesMoved(const DrugTable& previous, const DrugTable& current) {
    const data::RegisterText before = data::registerText(previous);
    return movesOf(before, data::diffRegisters(before, data::registerText(current)));
}

}  // namespace vadem::ui
