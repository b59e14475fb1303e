#include "catalogue/DrugTableLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "catalogue/Cp1256.h"
#include "catalogue/RecordFile.h"

namespace vadem {

std::string LoadResult::describe() const {
    std::string out;
    for (const auto& p : problems) {
        out += "data/" + p.file + ": " + p.reason + "\n";
    }
    return out;
}

bool readWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error =
            errno == ENOENT ? "missing" : std::string("unreadable (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "unreadable (not a regular file)";
        ::close(fd);
        return false;
    }
    bytes.clear();
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // One read for the whole file as a rule; the loop only covers short reads.
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::string("unreadable (") + std::strerror(errno) + ")";
            ::close(fd);
            return false;
        }
        if (n == 0) break;  // the file shrank while being read
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    ::close(fd);
    return true;
}

void loadColumn(DrugTable& table, Column column, std::string_view fileBytes) {
    // Sized exactly first, so that the decoded column is one allocation, written once.
    const std::size_t n = record_file::recordCount(fileBytes.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < n; ++i)
        total += cp1256::decodedSize(record_file::recordText(fileBytes, i));
    std::string bytes;
    bytes.reserve(total);
    std::vector<std::uint32_t> ends(n);
    for (std::size_t i = 0; i < n; ++i) {
        cp1256::decodeAppend(bytes, record_file::recordText(fileBytes, i));
        ends[i] = static_cast<std::uint32_t>(bytes.size());
    }
    table.assignColumn(column, bytes, ends);
}

LoadResult loadDrugTable(const std::filesystem::path& dataDir, DrugTable& table) {
    LoadResult result;
    std::error_code ec;
    result.folder = std::filesystem::absolute(dataDir, ec);
    if (ec) result.folder = dataDir;
    std::string bytes;
    for (Column c : kAllColumns) {
        std::string name(columnName(c));
        std::string error;
        if (!readWholeFile(dataDir / name, bytes, error)) {
            result.problems.push_back({name, error});
            continue;
        }
        loadColumn(table, c, bytes);
    }
    return result;
}

}  // namespace vadem
