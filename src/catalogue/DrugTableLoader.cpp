/*
 * Loads the register's ten column files into a DrugTable and turns failures into text for the
 * user. loadDrugTable has files::readFolder hand each file's bytes to loadColumn, in the order of
 * dataFileNames, and collects a problem for each file that fails. loadColumn sizes every decoded
 * cell first and then has DrugTable::fillColumn write the column in one pass. damageNotice works
 * from file sizes alone, comparing each file's whole-record count with the largest.
 */
#include "catalogue/DrugTableLoader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <vector>

#include "base/Paths.h"
#include "catalogue/Cp1256.h"
#include "catalogue/RecordFile.h"

namespace vadem {

// The names follow kAllColumns, so index i of this list is column kAllColumns[i]; loadDrugTable
// relies on that when it maps readFolder's index to a column.
std::vector<std::string> dataFileNames() {
    std::vector<std::string> names;
    for (Column c : kAllColumns)
        names.emplace_back(columnName(c));
    return names;
}

std::string survivingRegisterNote(const std::filesystem::path& dataDir,
                                  const std::filesystem::path& survivor) {
    return "The folder " + pathToUtf8(dataDir) +
           " is missing, but the register it held survives beside it, in " + pathToUtf8(survivor) +
           ", where an import that was interrupted left it. Rename that folder to " +
           pathToUtf8(dataDir.filename()) + ", or run `vadem-data check " + pathToUtf8(dataDir) +
           "`, which puts it back.\n";
}

std::string describeLoadProblems(const std::filesystem::path& dataDir,
                                 const std::vector<FileProblem>& problems,
                                 const std::optional<std::filesystem::path>& survivor) {
    std::string out;
    for (const auto& p : problems)
        out += pathToUtf8(dataDir / p.file) + ": " + p.reason + "\n";
    // The note on a surviving register comes after all the per-file lines.
    if (survivor) out += survivingRegisterNote(dataDir, *survivor);
    return out;
}

void loadColumn(DrugTable& table, Column column, std::string_view fileBytes) {
    // Each cell's decoded length first, so that the column is one allocation written once;
    // a cell whose length does not change is ASCII throughout and is copied as it stands.
    const std::size_t n = std::min<std::size_t>(record_file::recordCount(fileBytes.size()),
                                                static_cast<std::size_t>(kRowCount));
    std::vector<std::uint16_t> sizes(n);
    std::size_t total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sizes[i] =
            static_cast<std::uint16_t>(cp1256::decodedSize(record_file::recordText(fileBytes, i)));
        total += sizes[i];
    }
    // The lambda's return is the row's length, and fillColumn lays the rows out from it; the texts
    // together must stay within total.
    table.fillColumn(column, static_cast<int>(n), total, [fileBytes, &sizes](int row, char* out) {
        // fillColumn numbers rows from 1 and the file's records from 0, so row 1 is record 0.
        const auto i = static_cast<std::size_t>(row - 1);
        const std::string_view text = record_file::recordText(fileBytes, i);
        if (sizes[i] != text.size()) return cp1256::decodeTo(out, text);
        // Cells are spans between row offsets, never NUL-terminated.
        // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
        if (!text.empty()) std::memcpy(out, text.data(), text.size());
        return text.size();
    });
}

namespace {

std::string reasonOf(const Error& e) {
    // A missing file keeps the bare word "missing"; any other error is wrapped, as in "unreadable
    // (Permission denied)".
    return e.message == files::kMissing ? e.message : "unreadable (" + e.message + ")";
}

}  // namespace

Result<void> loadDrugTable(const std::filesystem::path& dataDir, DrugTable& table,
                           const files::StepHook& hook) {
    const std::vector<std::string> names = dataFileNames();
    std::vector<FileProblem> problems;
    auto folder = files::readFolder(
        dataDir, names, record_file::kMaxFileBytes,
        [&](std::size_t i, const Result<files::FileView>& file) {
            // A failed file leaves its column as it was, and the other files are still read, so
            // every problem is reported at once.
            if (!file) {
                problems.push_back({names[i], reasonOf(file.error())});
                return;
            }
            loadColumn(table, kAllColumns[i], file->bytes);
        },
        hook);
    // readFolder fails only when the folder cannot be opened, and then no file was handed over, so
    // each of the ten names gets the folder's reason.
    if (!folder) {
        for (const auto& name : names)
            problems.push_back({name, reasonOf(folder.error())});
    }
    if (problems.empty()) return {};
    std::optional<std::filesystem::path> survivor;
    // A register left beside the folder is looked for only when the folder is missing, not when it
    // is merely unreadable.
    if (!folder && folder.error().message == files::kMissing) {
        survivor = files::survivingFolder(dataDir);
    }
    return fail(describeLoadProblems(dataDir, problems, survivor));
}

// The same names and cap as loadDrugTable, so the read ahead covers exactly what that load reads.
void readAheadRegister(const std::filesystem::path& dataDir) {
    files::readAheadFolder(dataDir, dataFileNames(), record_file::kMaxFileBytes);
}

std::string damageNotice(const std::filesystem::path& dataDir) {
    struct Size {
        std::string name;
        std::uintmax_t bytes;
    };
    std::vector<Size> sizes;
    std::uintmax_t most = 0;
    for (const std::string& name : dataFileNames()) {
        std::error_code ec;
        const std::uintmax_t bytes = std::filesystem::file_size(dataDir / name, ec);
        if (ec) continue;  // reported by the loader, not here
        sizes.push_back({name, bytes});
        // most is the largest count of whole records among the files, capped at kMaxRecords. For
        // example, 300 bytes gives 2.
        most = std::max(most, std::min<std::uintmax_t>(bytes / record_file::kRecordSize,
                                                       record_file::kMaxRecords));
    }
    std::string found;
    for (const Size& s : sizes) {
        const std::uintmax_t records = s.bytes / record_file::kRecordSize;
        std::string what;
        // A cut is reported only below the cap, because nothing past the first kMaxRecords records
        // is ever read. For example, 1000 bytes is 7 whole records and 104 bytes more, so the file
        // is cut inside record 8.
        if (records < record_file::kMaxRecords && s.bytes % record_file::kRecordSize != 0) {
            what = s.name + " cut inside record " + std::to_string(records + 1);
        } else if (records < most) {
            what = s.name + " has " + std::to_string(records) + " records, the others " +
                   std::to_string(most);
        }
        if (what.empty()) continue;
        found += (found.empty() ? "" : ", ") + what;
    }
    if (found.empty()) return {};
    return "DAMAGED REGISTER: " + found +
           ". vadem-data check tells more.  سجل الادوية تالف: افحصه بالامر vadem-data check";
}

}  // namespace vadem
