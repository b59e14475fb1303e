/*
 * Checks a folder of the ten register files and collects what it finds into a CheckReport.
 * checkRegisterFolder has files::readFolder hand it each file by index. A readable file is parsed
 * by checkFile, which reports the record count, a partial last record, over-long length fields and
 * control bytes, and fills a shared DrugTable. A file that cannot be read becomes a Missing or
 * Unreadable finding. After the folder is read, cross-file checks run on the table, but only for
 * columns whose file was parsed: shared trade names as notes, and companies outside the given
 * list. clean() and describe() then treat every SharedTradeName finding as a note and every other
 * kind as a problem.
 */
#include "data/RegisterCheck.h"

#include <algorithm>
#include <map>
#include <set>

#include "catalogue/CompanyList.h"
#include "catalogue/Cp1256.h"
#include "catalogue/DrugTable.h"
#include "catalogue/DrugTableLoader.h"
#include "catalogue/RecordFile.h"
#include "data/RegisterCsv.h"

namespace vadem::data {

namespace {

using Kind = CheckFinding::Kind;

std::string records(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " record" : " records");
}

// Lists rows as "12, 40, 77" and at most `limit` of them, then how many more.
std::string rowList(const std::vector<int>& rows, std::size_t limit = 8) {
    std::string out;
    for (std::size_t i = 0; i < rows.size() && i < limit; ++i) {
        if (i) out += ", ";
        out += std::to_string(rows[i]);
    }
    // With ten rows and the default limit of 8, the result is "1, 2, 3, 4, 5, 6, 7, 8 and 2 more".
    if (rows.size() > limit) out += " and " + std::to_string(rows.size() - limit) + " more";
    return out;
}

// "row 5" or "rows 5, 9"; "1 record" or "3 records".
std::string rowsPhrase(const std::vector<int>& rows) {
    return (rows.size() == 1 ? "row " : "rows ") + rowList(rows);
}
// The noun becomes plural by adding "s": counted(1, "note") gives "1 note", counted(3, "problem")
// gives "3 problems".
std::string counted(std::size_t n, const std::string& noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// Trade names on more than one row, in the order of their first rows: a note, not a fault.
void noteSharedTradeNames(const DrugTable& table, CheckReport& report) {
    // The map orders the names alphabetically, so `shared` is sorted below to restore the order of
    // first rows.
    std::map<std::string, std::vector<int>> rowsOf;
    for (int r = 1; r <= kRowCount; ++r) {
        const std::string tx(table.cell(Column::TX, r));
        if (!tx.empty()) rowsOf[tx].push_back(r);
    }
    std::vector<std::pair<int, const std::string*>> shared;
    for (const auto& [tx, rows] : rowsOf) {
        if (rows.size() > 1) shared.emplace_back(rows.front(), &tx);
    }
    // Each row holds one trade name, so the first rows are distinct and the pointer half of the
    // pair never decides the order.
    std::sort(shared.begin(), shared.end());
    for (const auto& [first, tx] : shared) {
        report.findings.push_back({CheckFinding::Kind::SharedTradeName, "",
                                   "trade name \"" + shown(*tx) + "\" is on " +
                                       rowsPhrase(rowsOf[*tx]) +
                                       "; the program lists each, and selecting one "
                                       "shows that row"});
    }
}

// Companies the program's list does not hold, in the order of their first rows.
void findUnknownCompanies(const DrugTable& table, const std::vector<std::string>& companies,
                          CheckReport& report) {
    // The set gives fast lookups, while `order` keeps the companies in the order of their first
    // rows, which the map alone would lose by sorting them.
    const std::set<std::string> known(companies.begin(), companies.end());
    std::map<std::string, std::vector<int>> unknown;
    std::vector<std::string> order;
    for (int r = 1; r <= kRowCount; ++r) {
        const std::string cx(table.cell(Column::CX, r));
        if (cx.empty() || known.count(cx)) continue;
        auto& rows = unknown[cx];
        // An empty row list means this is the company's first row, so it is recorded in `order`
        // exactly once.
        if (rows.empty()) order.push_back(cx);
        rows.push_back(r);
    }
    for (const auto& cx : order) {
        report.findings.push_back(
            {CheckFinding::Kind::UnknownCompany, "",
             "company \"" + shown(cx) + "\" (" + rowsPhrase(unknown[cx]) +
                 ") is not in the program's company list, so it cannot be chosen there"});
    }
}

}  // namespace

// An empty findings list also counts as clean.
bool CheckReport::clean() const {
    return std::all_of(findings.begin(), findings.end(),
                       [](const CheckFinding& f) { return f.kind == Kind::SharedTradeName; });
}

std::string CheckReport::describe() const {
    std::string out;
    for (const auto& line : summary)
        out += line + "\n";
    std::size_t faults = 0, notes = 0;
    for (const auto& f : findings) {
        bool note = f.kind == Kind::SharedTradeName;
        (note ? notes : faults) += 1;
        // Only per-file findings carry a name to prefix; cross-file findings have an empty `file`.
        out += (f.file.empty() ? std::string() : f.file + ": ") + (note ? "note: " : "") + f.text +
               "\n";
    }
    // With two faults and one note, this ends as "2 problems found; 1 note.".
    out += faults == 0 ? "No problems found" : counted(faults, "problem") + " found";
    if (notes) out += "; " + counted(notes, "note");
    out += ".\n";
    return out;
}

CheckReport checkRegisterFolder(const std::filesystem::path& dir,
                                const std::optional<std::vector<std::string>>& companies,
                                const files::StepHook& hook) {
    CheckReport report;
    DrugTable table;
    // Marks the columns whose file was parsed, so that later checks never run over cells left
    // empty by a missing file.
    std::array<bool, kColumnCount> readable{};
    auto unreadable = [&](const std::string& name, const std::string& reason) {
        // The reason is compared with files::kMissing as text; any other reason counts as
        // unreadable and is shown wrapped in "unreadable (...)".
        const bool missing = reason == files::kMissing;
        const std::string shownReason = missing ? reason : "unreadable (" + reason + ")";
        report.summary.push_back(name + ": " + shownReason);
        report.findings.push_back(
            {missing ? Kind::Missing : Kind::Unreadable, name,
             missing ? "the file is missing" : "the file cannot be read: " + shownReason});
    };
    auto checkFile = [&](Column c, const files::FileView& file) {
        const std::string name(columnName(c));
        const std::string_view bytes = file.bytes;
        readable[static_cast<std::size_t>(c)] = true;
        record_file::Parsed parsed = record_file::parse(bytes, file.size);
        report.summary.push_back(name + ": " + records(parsed.records));
        if (parsed.records < record_file::kMaxRecords) {
            report.findings.push_back({Kind::RecordCount, name,
                                       records(parsed.records) + " instead of " +
                                           std::to_string(record_file::kMaxRecords) +
                                           "; the rows after record " +
                                           std::to_string(parsed.records) + " read as empty"});
        } else if (parsed.records > record_file::kMaxRecords) {
            report.findings.push_back({Kind::RecordCount, name,
                                       records(parsed.records) + " instead of " +
                                           std::to_string(record_file::kMaxRecords) +
                                           "; the program ignores those after " +
                                           std::to_string(record_file::kMaxRecords)});
        }
        if (parsed.partialLast) {
            report.findings.push_back(
                {Kind::PartialRecord, name,
                 "the file ends inside record " + std::to_string(parsed.records) + " (" +
                     std::to_string(file.size % record_file::kRecordSize) +
                     " of its 128 bytes); its text is read only as far as the file goes"});
        }
        // Rows are counted within the 13000 the program reads; the parse keeps the cells.
        std::vector<int> overLong, control;
        for (std::size_t i = 0; i < parsed.cells.size(); ++i) {
            // The first two bytes of record i form a little-endian length field, so bytes 0x2C
            // 0x01 give 300. If fewer than two bytes remain, the length check is skipped.
            std::string_view rec = std::string_view(bytes).substr(i * record_file::kRecordSize, 2);
            const std::string& cell = parsed.cells[i];
            if (rec.size() == 2) {
                unsigned len = static_cast<unsigned char>(rec[0]) |
                               (static_cast<unsigned>(static_cast<unsigned char>(rec[1])) << 8);
                // An over-long record is stored but skips the control-byte scan, because its
                // filler would be counted as well.
                if (len > record_file::kMaxText) {
                    // Its filler reads as text too; the length is the fault to report.
                    overLong.push_back(static_cast<int>(i + 1));
                    table.setCell(c, static_cast<int>(i + 1), cp1256::decode(cell));
                    continue;
                }
            }
            if (std::any_of(cell.begin(), cell.end(), [](char ch) {
                    return record_file::isControlByte(static_cast<unsigned char>(ch));
                })) {
                control.push_back(static_cast<int>(i + 1));
            }
            table.setCell(c, static_cast<int>(i + 1), cp1256::decode(cell));
        }
        if (!overLong.empty()) {
            report.findings.push_back(
                {Kind::OverLong, name,
                 "length fields above 126 in " + counted(overLong.size(), "record") + " (" +
                     rowsPhrase(overLong) + "); the program reads 126 bytes of them"});
        }
        if (!control.empty()) {
            report.findings.push_back(
                {Kind::ControlBytes, name,
                 "control bytes (0x00-0x1F, 0x7F), which Windows-1256 leaves without a "
                 "printable character, in " +
                     counted(control.size(), "record") + " (" + rowsPhrase(control) + ")"});
        }
    };

    const std::vector<std::string> names = dataFileNames();
    // The callback's index i picks both kAllColumns[i] and names[i], so the order of the names
    // must follow the order of the columns.
    auto folder = files::readFolder(
        dir, names, record_file::kMaxFileBytes,
        [&](std::size_t i, const Result<files::FileView>& file) {
            if (file) {
                checkFile(kAllColumns[i], *file);
            } else {
                unreadable(names[i], file.error().message);
            }
        },
        hook);
    // When the folder as a whole fails, every file name gets the folder's error, as either a
    // Missing or an Unreadable finding.
    if (!folder) {
        for (const auto& name : names)
            unreadable(name, folder.error().message);
        if (folder.error().message == files::kMissing) {
            if (auto survivor = files::survivingFolder(dir)) {
                std::string note = survivingRegisterNote(dir, *survivor);
                // survivingRegisterNote ends with a line end, but summary lines get theirs from
                // describe().
                note.pop_back();  // its line end
                report.summary.push_back(note);
            }
        }
    }

    // Cross-file checks come last, so their findings follow every per-file finding.
    if (readable[static_cast<std::size_t>(Column::TX)]) noteSharedTradeNames(table, report);
    if (readable[static_cast<std::size_t>(Column::CX)]) {
        // Without an explicit list, the companies come from registerCompanies(table), the list the
        // program offers for this register.
        findUnknownCompanies(table, companies ? *companies : registerCompanies(table), report);
    }
    return report;
}

}  // namespace vadem::data
