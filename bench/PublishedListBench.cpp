// Reading the published Saudi list (7,359 rows, 39 columns) as import reads it, through the
// guessed mapping, the clean-up and the cut: from its CSV, and from a workbook of the same
// cells as a spreadsheet program saves it (shared strings); beside the same-run reference of
// a plain import's reading of the register made from it (ten columns, CSV). Skipped when the
// files are not at ../shared/real-registers/sa beside the project (or VADEM_BENCH_PUBLISHED).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "data/Csv.h"
#include "data/PublishedList.h"
#include "data/RegisterCsv.h"
#if VADEM_HAVE_XLSX_READ
#include <zip.h>

#include "data/WorkbookReader.h"
#endif

namespace {

namespace fs = std::filesystem;
using namespace vadem::data;

// VADEM_BENCH_PUBLISHED when it is set, else the folder fixed at build time.
fs::path folder() {
    const char* env = std::getenv("VADEM_BENCH_PUBLISHED");
    return env ? fs::path(env) : fs::path(VADEM_PUBLISHED_DIR);
}

// Reads the whole file as bytes, in binary mode so no line ends change; main checks that both
// files exist before any benchmark runs.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Import's options with both the clean-up and the cut turned on.
SourceOptions options() {
    SourceOptions o;
    o.clean = true;
    o.cut = true;
    return o;
}

// Throws unless the read succeeded and kept exactly `rows` rows, so a partial read cannot pass as
// a fast one.
void check(const ImportResult& r, std::size_t rows) {
    if (!r.ok() || r.cells.rows() != rows) throw std::runtime_error("the list was not read whole");
}

const std::size_t kRows = 7359;

// The file is read once, outside the timing; each iteration parses it anew.
void BM_PlainImportOfTheConvertedRegister(benchmark::State& state) {
    const std::string text = readAll(folder() / "register.csv");
    for (auto _ : state) {
        ImportResult r = readRegisterCsv(text);
        check(r, kRows);
        benchmark::DoNotOptimize(r);
    }
}

void BM_PublishedListFromCsv(benchmark::State& state) {
    const std::string text = readAll(folder() / "raw" / "SFDAMapping-ed57_02Mar2026.csv");
    for (auto _ : state) {
        // A fresh mapper each iteration, since it is finished on that read's result once the
        // reading is done.
        PublishedListMapper mapper(options());
        ImportResult r = readRegisterCsv(text, 20, CsvEncoding::Detect, &mapper);
        mapper.finish(r);
        check(r, kRows);
        benchmark::DoNotOptimize(r);
    }
}

#if VADEM_HAVE_XLSX_READ
// Escapes &, < and > for XML element text; quotes need no escaping there.
std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// Turns a 0-based column into spreadsheet letters. 0 gives A and 25 gives Z. 26 gives AA: c
// becomes 27, (27-1)%26 = 0 puts an A, then c becomes 26/26 = 1, which puts a second A.
std::string columnLetters(std::size_t c) {
    std::string s;
    for (++c; c > 0; c = (c - 1) / 26)
        s.insert(s.begin(), static_cast<char>('A' + (c - 1) % 26));
    return s;
}

// The CSV's cells as a one-sheet workbook whose texts are shared strings, as spreadsheet
// programs write them.
fs::path makeWorkbook(const std::string& csvText) {
    csv::Parsed parsed = csv::parse(csvText);
    if (!parsed.ok) throw std::runtime_error("the published CSV does not parse");
    std::string sheet =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
        "main\"><sheetData>";
    std::string sst = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    std::size_t n = 0;
    // Empty fields get no cell, and the r reference places the next one. n counts cells, so every
    // cell has its own shared-string entry, repeated texts included.
    for (std::size_t r = 0; r < parsed.records.size(); ++r) {
        const auto& rec = parsed.records[r];
        sheet += "<row r=\"" + std::to_string(r + 1) + "\">";
        for (std::size_t c = 0; c < rec.fields.size(); ++c) {
            if (rec.fields[c].empty()) continue;
            std::string text = rec.fields[c];
            // A UTF-8 byte-order mark at the start of the CSV's first cell is left out of the
            // workbook's text.
            if (r == 0 && c == 0 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
            sheet += "<c r=\"" + columnLetters(c) + std::to_string(r + 1) + "\" t=\"s\"><v>" +
                     std::to_string(n++) + "</v></c>";
            // xml:space="preserve" keeps a cell's leading and trailing spaces.
            sst += "<si><t xml:space=\"preserve\">" + escaped(text) + "</t></si>";
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    sst += "</sst>";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string book =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"" +
        rel +
        "\"><sheets><sheet name=\"List\" sheetId=\"1\" r:id=\"rId1\"/>"
        "</sheets></workbook>";
    // rId1 in the workbook names the sheet, and rId2 points to the shared strings.
    const std::string rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
        rel +
        "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"" +
        rel +
        "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
        "</Relationships>";
    // One fixed file in the temporary folder, truncated if it already exists.
    const fs::path file = fs::temp_directory_path() / "vadem-bench-published.xlsx";
    int error = 0;
    zip_t* zip = zip_open(file.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) throw std::runtime_error("cannot write " + file.string());
    const std::pair<const char*, const std::string*> parts[] = {
        {"xl/workbook.xml", &book},
        {"xl/_rels/workbook.xml.rels", &rels},
        {"xl/worksheets/sheet1.xml", &sheet},
        {"xl/sharedStrings.xml", &sst}};
    // libzip reads the buffers only at zip_close, and freeing flag 0 leaves them with their
    // owners, so the strings must live until then; as locals they do.
    for (const auto& [name, text] : parts)
        zip_file_add(zip, name, zip_source_buffer(zip, text->data(), text->size(), 0), 0);
    if (zip_close(zip) != 0) throw std::runtime_error("cannot write " + file.string());
    return file;
}

void BM_PublishedListFromWorkbook(benchmark::State& state) {
    // Built once on the first run, before the timed loop, so making the workbook is not measured.
    static const fs::path file =
        makeWorkbook(readAll(folder() / "raw" / "SFDAMapping-ed57_02Mar2026.csv"));
    for (auto _ : state) {
        // Opening the workbook is inside the loop, so it is timed; a failure throws its message.
        auto book = Workbook::open(file);
        if (!book) throw std::runtime_error(book.error().message);
        PublishedListMapper mapper(options());
        ImportResult r = readRegisterRecords(
            [&](const std::function<bool(const csv::Record&)>& take) -> std::optional<csv::Error> {
                if (auto read = book->readRows("", take); !read) {
                    return csv::Error{0, 0, read.error().message};
                }
                return std::nullopt;
            },
            20, &mapper);
        mapper.finish(r);
        check(r, kRows);
        benchmark::DoNotOptimize(r);
    }
    // The workbook's size on disk, reported beside the times.
    state.counters["workbook_bytes"] = static_cast<double>(fs::file_size(file));
}
#endif

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const fs::path dir = folder();
    // Without the files the run says why and ends with status 0, so a missing list does not fail a
    // benchmark run.
    if (!fs::exists(dir / "register.csv") ||
        !fs::exists(dir / "raw" / "SFDAMapping-ed57_02Mar2026.csv")) {
        std::cout << "skipped: no published list in " << dir.string() << "\n";
        return 0;
    }
    benchmark::RegisterBenchmark("PlainImportOfTheConvertedRegister",
                                 BM_PlainImportOfTheConvertedRegister)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PublishedListFromCsv", BM_PublishedListFromCsv)
        ->Unit(benchmark::kMillisecond);
#if VADEM_HAVE_XLSX_READ
    benchmark::RegisterBenchmark("PublishedListFromWorkbook", BM_PublishedListFromWorkbook)
        ->Unit(benchmark::kMillisecond);
#endif
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
