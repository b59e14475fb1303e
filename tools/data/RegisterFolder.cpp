#include "data/RegisterFolder.h"

#include "catalogue/DrugTableLoader.h"
#include "catalogue/RecordFile.h"

namespace vadem::data {

std::string encodedFile(const EncodedRegister& cells, const std::string& name) {
    for (Column c : kAllColumns) {
        if (columnName(c) != name) continue;
        std::vector<std::string> column = cells.columns[static_cast<std::size_t>(c)];
        column.resize(record_file::kMaxRecords);
        return record_file::encode(column);
    }
    return {};
}

Result<files::Report> writeRegisterFolder(const EncodedRegister& cells,
                                          const std::filesystem::path& dir,
                                          const files::ReplaceHooks& hooks) {
    auto replacement = files::Replacement::begin(dir, dataFileNames(), hooks);
    if (!replacement) return replacement.error();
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
