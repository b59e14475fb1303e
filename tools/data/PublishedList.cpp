/*
 * Reads a register file, CSV or workbook, through PublishedListMapper, which the record reader
 * hands each record to in turn. The first record decides the mode. If the header names a register
 * column and no mapping was given, the file's records pass through. Otherwise they are rebuilt
 * into the register's ten columns through a given or guessed ColumnMapping. Either way each cell
 * is cleaned, stripped to its price or cut when the options ask, else counted for advice, and each
 * change is recorded. After the reading, finish merges the mapper's problems and advice into the
 * ImportResult, tellReading writes notes, changes and problems to the error stream, and mapped
 * rows are then sorted by trade name unless the file's order was kept.
 */
#include "data/PublishedList.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "base/Paths.h"
#include "catalogue/Cp1256.h"
#include "catalogue/RecordFile.h"
#include "data/Cleanup.h"
#include "data/RowOrder.h"
#include "files/Files.h"
#include "text/Utf8.h"
#if VADEM_HAVE_XLSX_READ
#include "data/WorkbookReader.h"
#endif

namespace vadem::data {
namespace {

// Once the listing of untaken names reaches this many bytes, later names are only counted ("and 12
// more"), so the listing may pass it by one name.
constexpr std::size_t kListedNamesBytes = 2000;  // of the columns a mapping leaves, named

#if VADEM_HAVE_XLSX_READ
// sheetList quotes at most this many names, then ends in ", ...".
constexpr std::size_t kListedSheets = 20;       // of a workbook's other sheets, named
constexpr std::size_t kQuotedSheetBytes = 100;  // of a sheet's name, quoted
#endif

// A count with its noun in number: fields(1) gives "1 field", fields(3) gives "3 fields".
std::string fields(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " field" : " fields");
}

// One exact match of any header name against any register column name is enough, so a header with
// one register name among foreign ones still counts as the register's own.
bool namesRegisterColumn(const std::vector<std::string>& header) {
    return std::any_of(header.begin(), header.end(), [](const std::string& name) {
        return std::any_of(kAllColumns.begin(), kAllColumns.end(),
                           [&](Column c) { return columnName(c) == name; });
    });
}

// The ten names, as the register's own header has them.
csv::Record registerHeader(std::size_t line) {
    // Sizes equal the names' lengths, so no field reads as cut; fieldCount is the full width, and
    // the line is the file's header line, so problems found in it point there.
    csv::Record rec;
    for (Column c : kAllColumns) {
        rec.fields.emplace_back(columnName(c));
        rec.sizes.push_back(rec.fields.back().size());
    }
    rec.fieldCount = kColumnCount;
    rec.line = line;
    return rec;
}

}  // namespace

// Decodes each name from Windows-1256 when that is the encoding, so header_ holds UTF-8 either
// way. A given mapping is always used, even over a header in the register's own columns. A guess
// is tried only when there is neither a mapping nor a register name, and it is taken only when it
// finds both TX and PX. A guess that maps something but lacks either is kept as poorGuess_ for
// notes and advice.
const csv::Record* PublishedListMapper::header(const csv::Record& rec, CsvEncoding encoding) {
    for (const std::string& name : rec.fields) {
        header_.push_back(encoding == CsvEncoding::Windows1256 ? cp1256::decode(name) : name);
    }
    std::optional<ColumnMapping> chosen = options_.mapping;
    if (!chosen && !namesRegisterColumn(header_)) {
        ColumnMapping guess = guessMapping(header_);
        if (!guess[Column::TX].empty() && !guess[Column::PX].empty()) {
            chosen = std::move(guess);
        } else if (guess.mappedColumns() > 0) {
            poorGuess_ = std::move(guess);
        }
    }
    // No mapping: the header goes on as it is and passThrough_ stays true.
    if (!chosen) return &rec;
    passThrough_ = false;
    used_ = std::move(chosen);
    // Every later row is compared with this width before its fields are indexed.
    headerFields_ = rec.fieldCount;
    Result<ResolvedMapping> resolved = resolveMapping(*used_, header_);
    // A mapping naming a column the header lacks is reported at the header's line, and stop_ then
    // ends the mapping of every later record.
    if (!resolved) {
        problems_.push_back({rec.line, "", resolved.error().message});
        stop_ = true;
    } else {
        fields_ = std::move(*resolved);
    }
    // out_ takes the register's header and then serves as the buffer for every mapped row, so
    // map's result is overwritten by its next call. Each mapped row indexes its ten fields, which
    // exist from here on.
    out_ = registerHeader(rec.line);
    return &out_;
}

namespace {

// Whether the clean-up could change the cell: blanks at an end, or a byte of a letter beyond
// ASCII. Most cells have neither, and are not copied.
bool mayNeedCleaning(std::string_view cell, bool utf8) {
    // blank covers the space and the bytes from tab to carriage return (9 to 13). A UTF-8 lead
    // byte has its top two bits set (0xC0), so "caf\xC3\xA9" is flagged by its 0xC3. In
    // Windows-1256 only blanks at an end flag a cell.
    if (cell.empty()) return false;
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    if (blank(cell.front()) || blank(cell.back())) return true;
    return utf8 && std::any_of(cell.begin(), cell.end(), [](char c) {
               return (static_cast<unsigned char>(c) & 0xC0U) == 0xC0U;
           });
}

// The price a published list writes for show, as priceForShow finds it.
std::optional<PriceForShow> shownPrice(const std::string& cell, bool utf8, char separator) {
    // A Windows-1256 cell is decoded first, so priceForShow always sees UTF-8.
    return priceForShow(utf8 ? cell : cp1256::decode(cell), separator);
}

// A cell as the listing of changes quotes it, in UTF-8. A text longer than a record keeps
// (kKeptFieldBytes) was cut at a byte, perhaps inside a letter: its whole letters before the
// cut, and "...".
std::string listed(const csv::Record& rec, std::size_t f, const std::string& cell, bool utf8) {
    // A Windows-1256 cell is decoded whole; only a UTF-8 cell cut by the reader needs trimming to
    // whole letters.
    if (!utf8) return cp1256::decode(cell);
    if (!rec.cut(f)) return cell;
    std::size_t i = 0;
    while (i < cell.size()) {
        const auto lead = static_cast<unsigned char>(cell[i]);
        // Length from the lead byte: 0xF0 and up gives 4, 0xE0 gives 3, 0xC0 gives 2, any other
        // byte 1.
        const std::size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // Stops at the first letter that runs past the end or that charSize does not confirm. A
        // cut after the first byte of a two-byte letter at offset 40 gives i + 2 > 41, so the 40
        // bytes before it are kept and "..." is added.
        if (i + size > cell.size() || utf8::charSize(cell, i) != size) break;
        i += size;
    }
    return cell.substr(0, i) + "...";
}

}  // namespace

// Runs clean's three tests without changing anything. A cell the reader cut is neither cleaned nor
// priced, since its end is not the text's end, but it always counts as cuttable. Length is in
// letters for UTF-8 and in bytes for Windows-1256, whose letters are one byte each.
void PublishedListMapper::count(const csv::Record& rec, std::size_t f, const std::string& column,
                                bool utf8, char separator) {
    const std::string& cell = rec.fields[f];
    // The cheap test runs first, so cleanCell runs only on cells it flags; the comparison leaves
    // out flagged cells the clean-up keeps as they are.
    if (!rec.cut(f) && mayNeedCleaning(cell, utf8) && cleanCell(cell, utf8) != cell) ++cleanable_;
    if (column == "PX" && !rec.cut(f) && shownPrice(cell, utf8, separator)) ++cleanablePrices_;
    if (rec.cut(f) || (utf8 ? utf8::length(cell) : cell.size()) > record_file::kMaxText) {
        ++cuttable_;
    }
}

void PublishedListMapper::clean(csv::Record& rec, std::size_t f, const std::string& column,
                                bool utf8, char separator) {
    if (!options_.clean && !options_.cut) {
        count(rec, f, column, utf8, separator);
        return;
    }
    // The steps run in order on one working copy: clean-up, then price, then cut. Each step
    // applies when its option is set and is counted otherwise. So with --clean, "  SAR 1,234.50 "
    // is trimmed before priceForShow takes its number, and the cut measures the cleaned text.
    std::string after = rec.fields[f];
    bool changed = false;
    // Blanks at the end of a text cut short are not at its end: only the cut applies.
    if (!rec.cut(f) && mayNeedCleaning(after, utf8)) {
        std::string cleaned = cleanCell(after, utf8);
        if (cleaned != after) {
            if (options_.clean) {
                after = std::move(cleaned);
                changed = true;
            } else {
                ++cleanable_;
            }
        }
    }
    // Only the PX column is read as a price. A column's label is its register name when mapped,
    // its header name when passed through.
    if (column == "PX" && !rec.cut(f)) {
        if (auto price = shownPrice(after, utf8, separator)) {
            if (options_.clean) {
                after = std::move(price->number);
                changed = true;
            } else {
                ++cleanablePrices_;
            }
        }
    }
    // Measured after the clean-up, so a cell that trimming brings within kMaxText is not cut.
    const std::size_t characters = utf8 ? utf8::length(after) : after.size();
    if (rec.cut(f) || characters > record_file::kMaxText) {
        if (options_.cut) {
            // offsetOf gives the byte offset of the letter after the first kMaxText, so a UTF-8
            // cut falls between letters.
            after.resize(utf8 ? utf8::offsetOf(after, record_file::kMaxText)
                              : record_file::kMaxText);
            changed = true;
        } else {
            ++cuttable_;
        }
    }
    if (!changed) return;
    // The before text is read from rec.fields[f] here, before the field is replaced below;
    // swapping the two steps would record the new text as the old.
    changes_.push_back({rec.line, column, listed(rec, f, rec.fields[f], utf8),
                        utf8 ? after : cp1256::decode(after)});
    rec.sizes[f] = after.size();
    rec.fields[f] = std::move(after);
}

const csv::Record* PublishedListMapper::map(const csv::Record& rec, CsvEncoding encoding,
                                            char separator) {
    // Any encoding other than Windows-1256 is treated as UTF-8.
    const bool utf8 = encoding != CsvEncoding::Windows1256;
    if (!headerSeen_) {
        headerSeen_ = true;
        // A blank first line is refused as a header; nothing to map.
        return rec.blank() ? &rec : header(rec, encoding);
    }
    // After a header the mapping did not fit, every later record, blank or not, maps to null.
    if (stop_) return nullptr;
    // Blank rows pass as they are, in both modes.
    if (rec.blank()) return &rec;
    if (passThrough_) {
        // Labels a field by its header name, or by its 1-based place beyond the header: index 10
        // of a ten-name header is "column 11".
        auto columnOf = [&](std::size_t f) {
            return f < header_.size() ? header_[f] : "column " + std::to_string(f + 1);
        };
        if (!options_.clean && !options_.cut) {
            // The register's own file as it is: only counted, for the advice.
            for (std::size_t f = 0; f < rec.fields.size(); ++f)
                count(rec, f, columnOf(f), utf8, separator);
            return &rec;
        }
        // Copied so the reader's own record is not changed.
        out_ = rec;
        for (std::size_t f = 0; f < out_.fields.size(); ++f)
            clean(out_, f, columnOf(f), utf8, separator);
        return &out_;
    }
    // The line is set first, so an emptied row still reports its own line.
    out_.line = rec.line;
    if (rec.fieldCount != headerFields_) {
        // Reported here in the file's terms; the register's checks see an empty row.
        problems_.push_back({rec.line, "",
                             "the line has " + fields(rec.fieldCount) + ", the header " +
                                 fields(headerFields_) +
                                 "; check for a missing or extra separator, or one that "
                                 "needs quotes"});
        // Every register column is emptied, so only this one problem is told about the row.
        for (std::size_t c = 0; c < kColumnCount; ++c) {
            out_.fields[c].clear();
            out_.sizes[c] = 0;
        }
        return &out_;
    }
    // Reused across columns, so its storage is allocated once per row.
    std::vector<std::string_view> cells;
    for (Column c : kAllColumns) {
        const auto i = static_cast<std::size_t>(c);
        cells.clear();
        std::size_t left = 0;  // bytes of the sources beyond what the record kept
        for (std::size_t f : fields_[i]) {
            // The reader keeps only a limited number of fields, so a source beyond them is
            // skipped.
            if (f >= rec.fields.size()) continue;  // beyond the kept fields: never named
            cells.push_back(rec.fields[f]);
            // sizes holds each source's full byte length and fields what was kept. A source of 200
            // bytes with 150 kept adds 50.
            left += rec.sizes[f] - rec.fields[f].size();
        }
        out_.fields[i] = joinCells(c, cells);
        // The joined column carries the dropped bytes in its size, so the row still tells that a
        // source was cut, and clean reads the column as cut.
        out_.sizes[i] = out_.fields[i].size() + left;
        // The label is the register name, so PX gets the price step here.
        clean(out_, i, std::string(columnName(c)), utf8, separator);
    }
    return &out_;
}

// Any problem of the mapper's refuses the whole file: the cells are dropped.
void PublishedListMapper::finish(ImportResult& result, std::size_t maxProblems) const {
    if (!problems_.empty()) {
        std::vector<ImportProblem> all = result.problems;
        all.insert(all.end(), problems_.begin(), problems_.end());
        // Stable, so at the same line the reader's problems stay ahead of the mapper's.
        std::stable_sort(all.begin(), all.end(),
                         [](const auto& a, const auto& b) { return a.line < b.line; });
        // Capped after sorting, so the earliest lines are kept and `more` says others were
        // dropped.
        if (all.size() > maxProblems) {
            all.resize(maxProblems);
            result.more = true;
        }
        result.problems = std::move(all);
        result.cells = {};
    }
    // An accepted file gets no advice, whatever the counts hold.
    if (result.ok()) return;
    std::vector<std::string> advice;
    // The reader's own advice comes first, then the mapper's, joined by newlines below.
    if (!result.advice.empty()) advice.push_back(result.advice);
    if (cleanable_ > 0) {
        advice.push_back(
            std::to_string(cleanable_) + (cleanable_ == 1 ? " cell ends" : " cells end") +
            " in tabs or line breaks (or start so), or hold letters Windows-1256 lacks (such as "
            "\xC4\xB0 or \xC5\x84), as published lists do: give --clean to drop such blanks at "
            "either end of a cell and write such a letter as its base letter (\xC4\xB0 as I, "
            "\xC5\x84 as n); "
            "every cell it changes is listed.");
    }
    if (cleanablePrices_ > 0) {
        advice.push_back(
            std::to_string(cleanablePrices_) +
            (cleanablePrices_ == 1 ? " price is" : " prices are") +
            " written with a currency or a thousands separator (such as \"SAR 1,234.50\"), "
            "which the program would read as another number: give --clean to take each as the "
            "number alone (1234.50); every price it changes is listed.");
    }
    if (cuttable_ > 0) {
        advice.push_back(std::to_string(cuttable_) + (cuttable_ == 1 ? " cell is" : " cells are") +
                         " longer than the 126 characters a record holds: shorten them in the "
                         "file, or give --cut to keep the first 126 characters of each; every "
                         "cell it cuts is listed.");
    }
    // Pass-through with a non-empty header that names no register column means neither a mapping
    // nor an adequate guess was found; a blank first line leaves header_ empty and skips this.
    if (passThrough_ && headerSeen_ && !header_.empty() && !namesRegisterColumn(header_)) {
        advice.push_back(
            "The header names none of the register's columns, and no column of it "
            "could be taken for " +
            missingFromGuess() +
            ": write a mapping of the file's columns (the form is in vadem-data "
            "import --help) and give it with --map FILE.");
    }
    std::string joined;
    for (const auto& a : advice)
        joined += (joined.empty() ? "" : "\n") + a;
    result.advice = joined;
}

bool PublishedListMapper::ownColumns() const {
    // True before any header is seen.
    return !headerSeen_ || namesRegisterColumn(header_);
}

std::string PublishedListMapper::notes() const {
    // Lists the header names that no column of the mapping takes, skipping empty ones. The result
    // is a line of its own starting "# not taken:", or nothing when every name is taken.
    auto unused = [&](const ColumnMapping& mapping) {
        std::string out;
        std::size_t left = 0;  // not named: a header may have thousands of columns
        for (const std::string& name : header_) {
            bool taken = false;
            for (Column c : kAllColumns) {
                const auto& s = mapping[c];
                taken = taken || std::find(s.begin(), s.end(), name) != s.end();
            }
            if (taken || name.empty()) continue;
            if (out.size() >= kListedNamesBytes) {
                ++left;
            } else {
                out += (out.empty() ? "" : ", ") + name;
            }
        }
        if (left > 0) out += " and " + std::to_string(left) + " more";
        return out.empty() ? out : "# not taken: " + out + "\n";
    };
    // The cases are tried in order: a guessed mapping, then a poor guess, then a given mapping
    // that takes no column for PX.
    if (used_ && !options_.mapping) {
        return "the file's columns, as guessed from its header (to change them, save these "
               "lines to a file, edit it and give it with --map FILE):\n" +
               mappingText(*used_) + unused(*used_);
    }
    if (poorGuess_) {
        return "no column of the header could be taken for " + missingFromGuess() +
               "; what its names gave:\n" + mappingText(*poorGuess_) + unused(*poorGuess_);
    }
    if (used_ && (*used_)[Column::PX].empty()) {
        return "the mapping takes no column for the prices (PX): every price is left empty";
    }
    return {};
}

std::string PublishedListMapper::missingFromGuess() const {
    // With no poor guess both are missing, giving "the trade names (TX) or the prices (PX)". A
    // poor guess with TX but no PX gives "the prices (PX)" alone.
    const bool tx = !poorGuess_ || (*poorGuess_)[Column::TX].empty();
    const bool px = !poorGuess_ || (*poorGuess_)[Column::PX].empty();
    return std::string(tx ? "the trade names (TX)" : "") + (tx && px ? " or " : "") +
           (px ? "the prices (PX)" : "");
}

std::string PublishedListMapper::describe(const ImportProblem& problem, bool rows) const {
    std::string column = problem.column;
    // Only when a mapping was used: a label "column CX" has its sources appended, joined by " + ".
    // A CX mapped from "Manufacture Name" gives "column CX (Manufacture Name)".
    if (used_ && column.rfind("column ", 0) == 0) {
        // Seven is the length of "column ", the prefix checked above.
        const std::string name = column.substr(7);
        for (Column c : kAllColumns) {
            if (columnName(c) != name || (*used_)[c].empty()) continue;
            std::string sources;
            for (const std::string& s : (*used_)[c])
                sources += (sources.empty() ? "" : " + ") + s;
            column += " (" + sources + ")";
        }
    }
    std::string out = (rows ? "row " : "line ") + std::to_string(problem.line);
    if (!column.empty()) out += ", " + column;
    return out + ": " + problem.message;
}

namespace {

void tell(std::ostream& err, const std::string& text) {
    // Each line of `text` gets its own "vadem-data: " prefix, so advice joined by newlines prints
    // as separate lines.
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        err << "vadem-data: " << line << "\n";
}

}  // namespace

void tellReading(const std::string& file, const PublishedListMapper& mapper,
                 const ImportResult& result, bool rows, std::ostream& err) {
    // Notes and changes are told even for an accepted file; problems and advice only for a refused
    // one, where each problem line carries the file name instead of the tool's prefix.
    const std::string notes = mapper.notes();
    if (!notes.empty()) tell(err, file + ": " + notes);
    for (const CleanedCell& c : mapper.changes()) {
        tell(err, file + ": cleaned " + (rows ? "row " : "line ") + std::to_string(c.line) +
                      ", column " + c.column + ": \"" + shown(c.before) + "\" -> \"" +
                      shown(c.after) + "\"");
    }
    if (!mapper.changes().empty()) {
        const std::size_t n = mapper.changes().size();
        tell(err, file + ": --clean and --cut changed " + std::to_string(n) +
                      (n == 1 ? " cell" : " cells"));
    }
    if (result.ok()) return;
    for (const auto& p : result.problems)
        err << file << ": " << mapper.describe(p, rows) << "\n";
    if (result.more) err << file << ": ... and more problems\n";
    if (!result.advice.empty()) tell(err, result.advice);
}

namespace {

// A list read through a mapping, in the order of its trade names unless the file's was asked
// for; said, since the rows are no longer the file's lines.
void putInOrder(const std::string& file, const PublishedListMapper& mapper, ImportResult& imported,
                std::ostream& err) {
    // Nothing is sorted or said for fewer than two rows.
    if (!mapper.sortsRows() || imported.cells.rows() < 2) return;
    sortByTradeName(imported.cells);
    tell(err, file +
                  ": rows put in the order of their trade names (TX), as the program lists "
                  "them; --keep-order keeps the file's order");
}

}  // namespace

bool isWorkbookFile(const std::filesystem::path& file) {
    std::string ext = pathToUtf8(file.extension());
    // Only ASCII letters are lowered, so ".XLSX" and ".Xlsm" match.
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ext == ".xlsx" || ext == ".xlsm") return true;
    // Only a regular file is looked into: reading a FIFO's first bytes would wait on it.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    char head[4] = {};
    in.read(head, sizeof head);
    // A file shorter than four bytes is not a workbook. Any zip's signature is taken as one.
    return in.gcount() == 4 && std::string_view(head, 4) == std::string_view("PK\x03\x04", 4);
}

#if VADEM_HAVE_XLSX_READ
namespace {

// `names` quoted and listed, the hidden ones said.
std::string sheetList(const Workbook& book, const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i == kListedSheets) return out + ", ...";
        out += (out.empty() ? "\"" : ", \"") + shown(names[i], kQuotedSheetBytes) + "\"" +
               (book.hidden(names[i]) ? " (hidden)" : "");
    }
    return out;
}

// Whether the header was refused as none of the register's columns: then the register may
// be in another sheet.
bool headerRefused(const ImportResult& result) {
    // Found by the message's prefix "unknown column".
    return std::any_of(result.problems.begin(), result.problems.end(),
                       [](const auto& p) { return p.message.rfind("unknown column", 0) == 0; });
}

}  // namespace

std::optional<ImportResult> readWorkbookFile(const std::string& file, const std::string& sheet,
                                             PublishedListMapper& mapper, std::ostream& err) {
    auto book = Workbook::open(pathFromUtf8(file));
    if (!book) {
        tell(err, book.error().message);
        return std::nullopt;
    }
    // Which sheet is read is said whenever there is a choice: a hidden one is never taken
    // unless named, and the register may be in another.
    const std::string taken = sheet.empty() ? book->firstVisibleSheet() : sheet;
    // `taken` is the sheet named, or the first visible one when no name is given.
    std::vector<std::string> others;
    for (const std::string& name : book->sheetNames()) {
        if (name != taken) others.push_back(name);
    }
    // The note is given only when other sheets exist and `taken` is among the sheet names.
    if (!others.empty() && std::find(book->sheetNames().begin(), book->sheetNames().end(), taken) !=
                               book->sheetNames().end()) {
        tell(err, file + ": read its sheet \"" + shown(taken, kQuotedSheetBytes) + "\"" +
                      (book->hidden(taken) ? " (hidden)" : "") +
                      "; its other sheets: " + sheetList(*book, others));
    }
    std::string fault;
    ImportResult imported = readRegisterRecords(
        [&](const std::function<bool(const csv::Record&)>& take) -> std::optional<csv::Error> {
            auto read = book->readRows(sheet, take);
            if (read) return std::nullopt;
            fault = read.error().message;
            return csv::Error{0, 0, fault};
        },
        20, &mapper);
    // finish runs before the fault test, so the mapper's problems are merged either way.
    mapper.finish(imported);
    if (!fault.empty()) {
        // The workbook itself, not a cell of it: said once, without a row.
        tell(err, file + " " + fault);
        return std::nullopt;
    }
    // Tested after finish's cap, and added to the advice before tellReading prints it.
    if (!others.empty() && headerRefused(imported)) {
        imported.advice += (imported.advice.empty() ? "" : "\n") + std::string("The sheet \"") +
                           shown(taken, kQuotedSheetBytes) +
                           "\" does not name the register's columns; the workbook's other "
                           "sheets are " +
                           sheetList(*book, others) +
                           ": give --sheet NAME to read the one that holds the register.";
    }
    tellReading(file, mapper, imported, true, err);
    if (!imported.ok()) return std::nullopt;
    putInOrder(file, mapper, imported, err);
    return imported;
}
#endif

std::optional<ImportResult> readRegisterFile(const std::string& file, CsvEncoding encoding,
                                             PublishedListMapper& mapper, const std::string& sheet,
                                             std::ostream& err) {
    if (isWorkbookFile(pathFromUtf8(file))) {
#if VADEM_HAVE_XLSX_READ
        return readWorkbookFile(file, sheet, mapper, err);
#else
        (void)sheet;
        // `sheet` has no use in a build without workbook reading.
        tell(err, file +
                      " is a workbook, which this build cannot read: save its sheet as CSV "
                      "(\"CSV UTF-8\") and give that");
        return std::nullopt;
#endif
    }
    // readFile is capped at kMaxCsvBytes, and a size above the cap is refused below with the
    // file's full size.
    auto csv = files::readFile(pathFromUtf8(file), kMaxCsvBytes);
    if (!csv) {
        const std::string& why = csv.error().message;
        tell(err, "cannot read " + file + ": " + (why == files::kMissing ? "no such file" : why));
        return std::nullopt;
    }
    if (csv->size > kMaxCsvBytes) {
        tell(err, file + " is " + std::to_string(csv->size) + " bytes, larger than a register of " +
                      std::to_string(kRowCount) + " rows can be in CSV (under 50 MB)");
        return std::nullopt;
    }
    // 20 problems at most, as finish's default cap.
    ImportResult imported = readRegisterCsv(csv->bytes, 20, encoding, &mapper);
    mapper.finish(imported);
    // Frees the file's bytes once read, before the reporting and the sort.
    csv->bytes = std::string();
    // readAs is non-empty when the file was read as something other than plain UTF-8 with commas.
    if (!imported.readAs().empty()) tell(err, file + ": " + imported.readAs());
    tellReading(file, mapper, imported, false, err);
    if (!imported.ok()) return std::nullopt;
    putInOrder(file, mapper, imported, err);
    return imported;
}

}  // namespace vadem::data
