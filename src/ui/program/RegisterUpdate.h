#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/Result.h"
#include "catalogue/DrugTable.h"
#include "data/ColumnMapping.h"
#include "data/PublishedList.h"
#include "data/RegisterCsv.h"
#include "data/RegisterOrigin.h"
#include "files/Generations.h"

// Updating the register from the file the pharmacist received, with the data tool's own
// code: read as `vadem-data import` reads it, compared as `vadem-data diff` compares, and
// written by the same replacement, under the same lock, whole or not at all. The register
// replaced is kept as one generation beside the live one (DIR.previous, itself a register
// folder replaced the same way), so that the update can be undone and the prices that moved
// shown.
namespace vadem::ui {

// A price that moved from the previous generation to the current register.
struct PriceMove {
    int row = 0;           // in the current register
    std::string oldPrice;  // as the previous register wrote it
    double percent = 0;    // rising positive
};

// What an update would change, for the user to confirm.
struct UpdatePreview {
    std::filesystem::path file;
    data::EncodedRegister cells;  // what will be written
    std::string readAs;           // how the file was read, when not plain UTF-8 with commas
    std::size_t rows = 0, added = 0, removed = 0, changed = 0, pricesMoved = 0;
    // The price changes as diff orders them (largest rise first): "TRADE NAME  12.50 -> 14.00
    // (+12.0%)".
    std::vector<std::string> priceLines;
    // The same as pricesMoved lists them, against the register the file was compared with.
    std::vector<PriceMove> moves;
    // Each cell the clean-up or the cut changed: "line 5, CX: \"ABC\t\" -> \"ABC\"".
    std::vector<std::string> changedCells;
    // Said before Enter, in the preview's words: a file older than the one the register in
    // use came from, removed products that are the sample's.
    std::vector<std::string> notes;
    // A published list's: its header and the mapping it was read through.
    std::vector<std::string> header;
    std::optional<data::ColumnMapping> mapping;
};

// What reading the file found, whether it was taken or refused: what the user is asked
// about before a preview.
struct FileFindings {
    std::vector<std::string> header;  // UTF-8; empty when none was read
    bool ownColumns = true;           // the header names the register's columns
    // The mapping read through, else the guess that was not good enough.
    std::optional<data::ColumnMapping> proposed;
    std::size_t cleanable = 0, cuttable = 0;  // cells the clean-up / the cut would change
    std::size_t cleanablePrices = 0;  // prices with a currency or thousands separator, likewise
};

// Reads `file` as import does with `options` (--map, --clean, --cut) and compares it with
// `current`. The error is the tool's refusal, in its words (line, column, what to do);
// nothing is changed either way. `found`, when given, gets what the reading found.
Result<UpdatePreview> previewUpdate(const std::filesystem::path& file, const DrugTable& current,
                                    const data::SourceOptions& options = {},
                                    FileFindings* found = nullptr);

// The folder that keeps the register an update replaced: "DIR.previous" beside DIR.
using files::previousOf;

// What an update checks and hands back besides writing.
struct UpdateCheck {
    // The register the preview compared the file with: the update is refused when the
    // register in the folder, read under the lock, is not that one (replaced meanwhile).
    const DrugTable* shown = nullptr;
    // Gets the register replaced as it was read under the lock, once it is kept.
    std::optional<DrugTable>* replaced = nullptr;
    // What is recorded of where the new register came from (the register replaced keeps
    // its own, as the generation kept).
    std::optional<data::RegisterOrigin> origin;
};

// Writes `cells` into `dir`, keeping the register it replaces in previousOf(dir): both
// folders move as one step (files::Generations). A first register (`dir` missing or empty)
// keeps nothing. The report's sentences (what recovery did, anything left to the user,
// each warning starting "warning: "), or why nothing was written.
Result<std::string> applyUpdate(const std::filesystem::path& dir,
                                const data::EncodedRegister& cells, const UpdateCheck& check = {});

// The table the program reads from the files `cells` makes: what applyUpdate wrote, without
// reading it back.
DrugTable tableOf(const data::EncodedRegister& cells);

// Puts the register of previousOf(dir) back into `dir`, and the one it replaces into
// previousOf(dir), as one step, so that undoing again redoes. An error, changing nothing,
// when there is nothing to undo or what is kept is not a whole register.
struct UndoDone {
    std::string told;   // as applyUpdate's report
    bool redo = false;  // it undid an undo: the update is made again
};
Result<UndoDone> undoUpdate(const std::filesystem::path& dir);

// Matched as diff matches rows; largest rise first.
std::vector<PriceMove> pricesMoved(const DrugTable& previous, const DrugTable& current);

}  // namespace vadem::ui
