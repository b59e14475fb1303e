#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/ColumnMapping.h"
#include "data/RecordMapper.h"
#include "data/RegisterCsv.h"

// A register as an authority publishes it (its own columns, its blemishes) read as import
// reads the register's own CSV: through a column mapping and, when asked, the clean-up.
namespace vadem::data {

struct SourceOptions {
    // The mapping given (--map). Without one, a header that names none of the register's
    // columns is mapped as guessMapping guesses, when the guess finds the trade names (TX)
    // and the prices (PX): a register without either is no update.
    std::optional<ColumnMapping> mapping;
    // cleanCell on every cell, and a price written with a currency or a thousands separator
    // taken as its number (priceForShow), each change listed.
    bool clean = false;
    // A text longer than a record holds (126 characters) cut to its first 126, each listed:
    // the way through for a published list's long names, which import refuses otherwise.
    bool cut = false;
    // A list read through a mapping keeps the file's order of rows (--keep-order); without it,
    // its rows are sorted by trade name (sortByTradeName). A file in the register's own columns
    // always keeps its order.
    bool keepOrder = false;
};

// A cell the clean-up or the cut changed, as UTF-8.
struct CleanedCell {
    std::size_t line = 0;
    std::string column;  // "CX"
    std::string before, after;
};

class PublishedListMapper final : public RecordMapper {
public:
    explicit PublishedListMapper(SourceOptions options) : options_(std::move(options)) {}

    const csv::Record* map(const csv::Record& rec, CsvEncoding encoding, char separator) override;

    // After the reading: the mapper's own problems (a row of another width than the header,
    // a mapping the header does not fit) merged into `result`, and its advice: the clean-up
    // when cells it would clean were found, a mapping when the header could not be mapped.
    void finish(ImportResult& result, std::size_t maxProblems = 20) const;

    // The mapping the file was read with, when it was read through one.
    const std::optional<ColumnMapping>& mapping() const { return used_; }
    bool guessed() const { return used_ && !options_.mapping; }
    // Whether the rows read are to be sorted by trade name: read through a mapping, and the
    // file's order not asked for.
    bool sortsRows() const { return used_ && !options_.keepOrder; }
    // What to tell about the reading: the mapping used (its text form, which --map takes)
    // or the guess that was not good enough; empty for a file in the register's own form.
    std::string notes() const;
    const std::vector<CleanedCell>& changes() const { return changes_; }
    // The file's header as read (UTF-8), and whether it names the register's own columns
    // (then no mapping is used); what a program shows for the user to map.
    const std::vector<std::string>& header() const { return header_; }
    bool ownColumns() const;
    // The mapping used, else the guess that was not good enough to take.
    const std::optional<ColumnMapping>& proposed() const { return used_ ? used_ : poorGuess_; }
    // Cells the clean-up, and the cut, would change but were not asked to: blanks and
    // letters; prices written with a currency or a thousands separator (priceForShow); texts
    // too long.
    std::size_t cleanable() const { return cleanable_; }
    std::size_t cleanablePrices() const { return cleanablePrices_; }
    std::size_t cuttable() const { return cuttable_; }
    // "line 5, column CX (Manufacture Name): ..."; `rows` says "row" for a sheet's rows.
    std::string describe(const ImportProblem& problem, bool rows = false) const;

private:
    const csv::Record* header(const csv::Record& rec, CsvEncoding encoding);
    void clean(csv::Record& rec, std::size_t f, const std::string& column, bool utf8,
               char separator);
    void count(const csv::Record& rec, std::size_t f, const std::string& column, bool utf8,
               char separator);
    // "the trade names (TX)", "the prices (PX)" or both: what a guess not taken lacks.
    std::string missingFromGuess() const;

    SourceOptions options_;
    bool headerSeen_ = false;
    bool passThrough_ = true;          // the file's records are the register's own
    bool stop_ = false;                // the mapping does not fit the header
    std::vector<std::string> header_;  // the file's header, UTF-8
    std::optional<ColumnMapping> used_;
    std::optional<ColumnMapping> poorGuess_;  // a guess not taken
    ResolvedMapping fields_{};
    std::vector<ImportProblem> problems_;
    std::vector<CleanedCell> changes_;
    std::size_t cleanable_ = 0;        // cells the clean-up would change, when it is not asked
    std::size_t cleanablePrices_ = 0;  // prices it would take as their numbers, likewise
    std::size_t cuttable_ = 0;         // cells too long, when the cut is not asked
    std::size_t headerFields_ = 0;
    csv::Record out_;
};

// Tells on `err` what reading `file` did: the mapping it guessed, each cell the clean-up
// changed, and, when the file is refused, each problem and what to do. `rows` names a sheet's
// rows ("row 5") rather than a file's lines.
void tellReading(const std::string& file, const PublishedListMapper& mapper,
                 const ImportResult& result, bool rows, std::ostream& err);

// Whether `file` is to be read as a workbook: its name ends in .xlsx, or it starts as a zip.
bool isWorkbookFile(const std::filesystem::path& file);

#if VADEM_HAVE_XLSX_READ
// The sheet `sheet` (the first when empty) of the workbook `file` read as import reads a
// register's CSV, through `mapper` (its mapping and clean-up), and told on `err` as
// tellReading tells it. Nothing when the workbook cannot be read or is refused.
std::optional<ImportResult> readWorkbookFile(const std::string& file, const std::string& sheet,
                                             PublishedListMapper& mapper, std::ostream& err);
#endif

// Reads a register file (CSV, or a workbook where this build reads them: the sheet `sheet`,
// the first when empty) as import does, through `mapper` (a published list's mapping and
// clean-up, as import's --map, --clean and --cut give them; afterwards what it found: the
// header, the mapping, the cells changed), telling on `err` how it was read when that is not
// plain UTF-8 with commas, and, when it is refused, every problem found and what to do, in
// the data tool's words; nullopt then. The program's update reads a file so too.
std::optional<ImportResult> readRegisterFile(const std::string& file, CsvEncoding encoding,
                                             PublishedListMapper& mapper, const std::string& sheet,
                                             std::ostream& err);

}  // namespace vadem::data
