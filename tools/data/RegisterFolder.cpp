/*
 * Moves a register between its encoded cells and the folder of data files. Writing goes through
 * `files::Replacement`, which asks `encodedFile` for each file's bytes by name. Reading returns
 * every file whole, in `dataFileNames()` order. `contentOf` turns such a vector back into a
 * by-name lookup, so a folder just read can be handed to a replacement.
 */
#include "data/RegisterFolder.h"

#include "base/Paths.h"
#include "catalogue/DrugTableLoader.h"
#include "catalogue/RecordFile.h"

namespace vadem::data {

std::string encodedFile(const EncodedRegister& cells, const std::string& name) {
    for (Column c : kAllColumns) {
        if (columnName(c) != name) continue;
        std::vector<std::string> column = cells.columns[static_cast<std::size_t>(c)];
        // The column is padded with empty rows up to `kMaxRecords`, and a longer column is cut to
        // that length, so every file holds the same record count.
        column.resize(record_file::kMaxRecords);
        return record_file::encode(column);
    }
    // A name that matches no column gives empty bytes.
    return {};
}

Result<std::vector<std::string>> registerFiles(const std::filesystem::path& dir) {
    const std::vector<std::string> names = dataFileNames();
    std::vector<std::string> bytes(names.size());
    std::string problem;
    // The callback runs once per file and collects each failure instead of stopping, so one error
    // can name every unreadable file at once.
    auto read = files::readFolder(dir, names, record_file::kMaxFileBytes,
                                  [&](std::size_t i, const Result<files::FileView>& file) {
                                      if (!file) {
                                          problem += names[i] + ": " + file.error().message + "\n";
                                          return;
                                      }
                                      bytes[i] = std::string(file->bytes);
                                  });
    // A failure of the folder read as a whole is reported before any per-file problems.
    if (!read) return fail(pathToUtf8(dir) + ": " + read.error().message);
    if (!problem.empty()) return fail(pathToUtf8(dir) + ":\n" + problem);
    return bytes;
}

std::function<std::string(const std::string& name)> contentOf(
    const std::vector<std::string>& files) {
    // The lambda holds `files` by reference, so that vector must outlive the returned function and
    // be in `dataFileNames()` order; an unknown name gives an empty string.
    return [&files](const std::string& name) {
        const std::vector<std::string> names = dataFileNames();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) return files[i];
        }
        return std::string();
    };
}

Result<files::Report> writeRegisterFolder(const EncodedRegister& cells,
                                          const std::filesystem::path& dir,
                                          const files::ReplaceHooks& hooks) {
    auto replacement = files::Replacement::begin(dir, dataFileNames(), hooks);
    if (!replacement) return replacement.error();
    // The recovery's report comes first; the replacement's notes and warnings are appended after
    // it, keeping their order.
    files::Report report = replacement->recovery();
    auto written =
        replacement->replace([&](const std::string& name) { return encodedFile(cells, name); });
    if (!written) return written.error();
    report.notes.insert(report.notes.end(), written->notes.begin(), written->notes.end());
    report.warnings.insert(report.warnings.end(), written->warnings.begin(),
                           written->warnings.end());
    return report;
}

}  // namespace vadem::data
