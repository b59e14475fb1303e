/*
 * Previews, applies and undoes a register update. previewUpdate reads a file through a mapper and
 * diffs its text against the current table, and its cells are what applyUpdate later writes.
 * applyUpdate and undoUpdate both open files::Generations on the folder and call replace, so the
 * live and kept registers move together; they then record where each came from. While applyUpdate
 * writes, the register in use is decoded on another thread and compared, inside replace's check,
 * with the one the preview showed. tableOf and pricesMoved rebuild a table or the price moves
 * without reading files.
 */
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
#include "files/Generations.h"
#include "files/RegisterHome.h"

namespace vadem::ui {
namespace fs = std::filesystem;

namespace {

// Notes come first, then warnings, one per line, each warning prefixed "warning: " so callers can
// append more in the same form; an empty report gives an empty string.
std::string sentences(const files::Report& report) {
    std::string out;
    for (const auto& note : report.notes)
        out += note + "\n";
    for (const auto& warning : report.warnings)
        out += "warning: " + warning + "\n";
    return out;
}

// The price changes of `diff`, whose older register is `before`, largest rise first.
std::vector<PriceMove> movesOf(const data::RegisterText& before, const data::RegisterDiff& diff) {
    std::vector<PriceMove> out;
    for (const data::RowChange* c : data::priceChangesInOrder(diff)) {
        // The row is the new register's; the old price is the PX text of the matched old row as it
        // was written, not the parsed number used for the percent.
        out.push_back({static_cast<int>(c->newRow), std::string(before.cell(Column::PX, c->oldRow)),
                       data::percentChange(c->oldPrice, c->newPrice)});
    }
    return out;
}

}  // namespace

Result<UpdatePreview> previewUpdate(const fs::path& file, const DrugTable& current,
                                    const data::SourceOptions& options, FileFindings* found) {
    std::ostringstream told;
    data::PublishedListMapper mapper(options);
    // The encoding is detected; the reader's messages go to `told`, which becomes the failure text
    // when nothing is imported.
    std::optional<data::ImportResult> imported =
        data::readRegisterFile(pathToUtf8(file), data::CsvEncoding::Detect, mapper, {}, told);
    // Findings are filled before either refusal, so the caller learns the header and the mapping
    // guess even for a file that is refused.
    if (found) {
        *found = FileFindings{mapper.header(),    mapper.ownColumns(), mapper.proposed(),
                              mapper.cleanable(), mapper.cuttable(),   mapper.cleanablePrices()};
    }
    if (!imported) return fail(told.str());
    // A file that reads but has zero data rows is refused, since writing it would replace the
    // register with an empty one.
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
    // Same order as movesOf, so priceLines[i] and moves[i] describe the same change; an old PX of
    // 12.50 and a new one of 14.00 give "NAME   12.50 -> 14.00   (...)", with percentText filling
    // the parentheses.
    for (const data::RowChange* c : data::priceChangesInOrder(diff)) {
        const std::string_view oldPx = before.cell(Column::PX, c->oldRow);
        const std::string_view newPx = after.cell(Column::PX, c->newRow);
        p.priceLines.push_back(std::string(after.cell(Column::TX, c->newRow)) + "   " +
                               std::string(oldPx) + " -> " + std::string(newPx) + "   (" +
                               data::percentText(c->oldPrice, c->newPrice) + ")");
    }
    // Workbooks count rows and text files count lines, so each changed cell is reported in the
    // word that matches where the user would look.
    const std::string line = data::isWorkbookFile(file) ? "row " : "line ";
    for (const data::CleanedCell& c : mapper.changes()) {
        p.changedCells.push_back(line + std::to_string(c.line) + ", " + c.column + ": \"" +
                                 data::shown(c.before) + "\" -> \"" + data::shown(c.after) + "\"");
    }
    // Header and mapping are kept only for a file read through a mapping; a file already in the
    // register's own columns leaves both empty.
    if (!mapper.ownColumns()) {
        p.header = mapper.header();
        p.mapping = mapper.mapping();
    }
    // Moved last because the diff above worked from text made of these cells; after this,
    // `imported` no longer holds them.
    p.cells = std::move(imported->cells);
    return p;
}

namespace {

// `bytes` must hold at least one entry per column of kAllColumns, in that order; entry i is loaded
// into column kAllColumns[i].
DrugTable decode(const std::vector<std::string>& bytes) {
    DrugTable table;
    for (std::size_t i = 0; i < kAllColumns.size(); ++i)
        loadColumn(table, kAllColumns[i], bytes[i]);
    return table;
}

// Rows are numbered from 1 to kRowCount; the comparison stops at the first differing cell.
bool sameCells(const DrugTable& a, const DrugTable& b) {
    for (Column c : kAllColumns) {
        for (int r = 1; r <= kRowCount; ++r) {
            if (a.cell(c, r) != b.cell(c, r)) return false;
        }
    }
    return true;
}

// What keeps `bytes` (the ten files) from being a register that loads as it was written:
// ten files of whole records, as many in each, at least one. Anything else put live would
// show a wrong or empty register.
std::vector<std::string> registerProblems(const std::vector<std::string>& bytes) {
    // The first file's record count is the reference for all the others, even when that file is
    // empty or broken; a reference of zero turns the count comparison off, so only emptiness and
    // partial records are reported then.
    const std::vector<std::string> names = dataFileNames();
    std::vector<std::string> problems;
    std::size_t records = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const record_file::Parsed parsed = record_file::parse(bytes[i]);
        if (bytes[i].empty()) {
            problems.push_back(names[i] + " is empty");
        } else if (parsed.partialLast || parsed.truncatedText || parsed.overLong > 0) {
            problems.push_back(names[i] + " is not a file of whole records");
        } else if (records != 0 && parsed.records != records) {
            problems.push_back(names[i] + " has " + std::to_string(parsed.records) + " records, " +
                               names[0] + " " + std::to_string(records));
        }
        if (i == 0) records = parsed.records;
    }
    return problems;
}

}  // namespace

Result<std::string> applyUpdate(const fs::path& dir, const data::EncodedRegister& cells,
                                const UpdateCheck& check) {
    // Cleared first, so a failure never leaves a table from an earlier call in the caller's slot.
    if (check.replaced) check.replaced->reset();
    auto gens = files::Generations::begin(dir, dataFileNames());
    if (!gens) return gens.error();
    // begin may have finished an interrupted replacement; what it did is reported before anything
    // else.
    std::string told = sentences(gens->recovery());
    // A first register: nothing to keep. Else the register in use, whole, before anything
    // changes: it becomes the generation kept.
    const bool first = files::holdsNoRegister(gens->dir());
    std::optional<std::vector<std::string>> current;
    // Read now, before anything changes, so it can be recorded as the kept register's origin.
    const std::optional<data::RegisterOrigin> replacedOrigin = data::originOf(gens->dir());
    if (!first) {
        auto read = data::registerFiles(gens->dir());
        if (!read) return read.error();
        current = std::move(*read);
    }
    // Taken in while the disks flush, to compare with the register the preview compared.
    std::future<DrugTable> decoded;
    // Decoding runs only when there is a register being replaced and something needs its table:
    // the comparison with the preview or the caller's copy.
    if (current && (check.shown || check.replaced)) {
        // `current` is captured by reference; the wait below keeps the task from outliving it.
        decoded = std::async(std::launch::async, [&current] { return decode(*current); });
    }
    std::optional<DrugTable> replacedTable;
    // Passed to replace as its check: it blocks until the decoding is done, and a failure refuses
    // the write; with no decoding started it passes.
    auto stillAsShown = [&]() -> Result<void> {
        if (!decoded.valid()) return {};
        replacedTable = decoded.get();
        if (check.shown && !sameCells(*replacedTable, *check.shown)) {
            return fail(pathToUtf8(gens->dir()) +
                        " was replaced since the preview (another update or import): nothing "
                        "was changed. Open the file again to compare it with the register now "
                        "there.");
        }
        return {};
    };
    std::optional<files::Generations::Content> keep;
    if (current) keep = data::contentOf(*current);
    // New files are produced one name at a time from the cells; `keep` is the old content for the
    // kept generation, and none for a first register.
    auto written =
        gens->replace([&](const std::string& name) { return data::encodedFile(cells, name); }, keep,
                      stillAsShown);
    // Waits even when replace returned before calling the check, so the task never reads `current`
    // after this function's locals are gone.
    if (decoded.valid()) decoded.wait();
    if (!written) return written.error();
    told += sentences(*written);
    // The register is already written by now, so an origin that cannot be recorded only adds a
    // warning; a first register passes no kept origin.
    if (check.origin) {
        auto recorded =
            data::recordOrigins(gens->dir(), check.origin, current ? replacedOrigin : std::nullopt);
        if (!recorded)
            told += "warning: where the register came from could not be kept: " +
                    recorded.error().message + "\n";
    }
    // replacedTable is set only if the check ran, so when it did not, the caller's slot stays
    // cleared.
    if (check.replaced && replacedTable) *check.replaced = std::move(*replacedTable);
    return told;
}

// Each column's decoded size is summed first so fillColumn can allocate once; row r, counted from
// 1, is then decoded from CP1256 out of column[r - 1].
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

Result<UndoDone> undoUpdate(const fs::path& dir) {
    auto gens = files::Generations::begin(dir, dataFileNames());
    if (!gens) return gens.error();
    std::string told = sentences(gens->recovery());
    // A missing kept folder fails here, with its reason appended, before the live folder is read.
    auto previous = data::registerFiles(gens->keptDir());
    if (!previous)
        return fail("there is no earlier register to put back (" + previous.error().message + ")");
    const std::vector<std::string> problems = registerProblems(*previous);
    if (!problems.empty()) {
        std::string list;
        // Problems are joined by "; ": two of them read "A is empty; B has 3 records, C 5".
        for (const std::string& p : problems)
            list += (list.empty() ? "" : "; ") + p;
        return fail("the earlier register kept in " + pathToUtf8(gens->keptDir()) +
                    " is damaged (" + list + "), so it was not put back.");
    }
    auto current = data::registerFiles(gens->dir());
    if (!current) return current.error();
    std::optional<data::RegisterOrigin> wasLive = data::originOf(gens->dir());
    std::optional<data::RegisterOrigin> wasKept = data::keptOriginOf(gens->dir());
    // Both move as one step: the undone register becomes the kept one, so undoing again
    // redoes, and neither is ever lost.
    auto swapped = gens->replace(data::contentOf(*previous), data::contentOf(*current));
    if (!swapped) return swapped.error();
    told += sentences(*swapped);
    // Undoing what an undo did makes the update again. What the register put back is, is
    // recorded even when where it came from is not known: the next undo is told from it.
    const bool redo = wasLive && wasLive->how == "undo";
    // The kept register's own origin is reused when known; otherwise an empty origin gets its row
    // count from the last row with text in the decoded kept files.
    data::RegisterOrigin back = wasKept.value_or(data::RegisterOrigin{});
    back.how = redo ? "redo" : "undo";
    back.when = data::nowText();
    if (!wasKept) back.rows = static_cast<std::size_t>(data::lastRowWithText(decode(*previous)));
    // The outgoing live origin is passed as the kept one, since that register now sits in the kept
    // folder.
    if (auto recorded = data::recordOrigins(gens->dir(), back, wasLive); !recorded)
        told +=
            "warning: where the register came from could not be kept: " + recorded.error().message +
            "\n";
    return UndoDone{std::move(told), redo};
}

// Same diff and ordering as previewUpdate uses, for two tables already loaded.
std::vector<PriceMove> pricesMoved(const DrugTable& previous, const DrugTable& current) {
    const data::RegisterText before = data::registerText(previous);
    return movesOf(before, data::diffRegisters(before, data::registerText(current)));
}

}  // namespace vadem::ui
