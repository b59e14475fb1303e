#include "data/DataTool.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "base/Paths.h"
#include "catalogue/DrugTableLoader.h"
#include "data/RegisterCheck.h"
#include "data/RegisterCsv.h"
#include "data/RegisterFolder.h"
#include "files/Files.h"

namespace vadem::data {
namespace {

constexpr const char* kUsage =
    "usage: vadem-data import [--allow-empty] FILE.csv DIR\n"
    "       vadem-data export [--bom] DIR\n"
    "       vadem-data check DIR\n"
    "\n"
    "Turns the register between the spreadsheet form people maintain (CSV) and the ten\n"
    "data files the program reads (GX, TX, PX, RX, PakX, COLX, LicTypeX, ID, UT, CX).\n"
    "Run 'vadem-data COMMAND --help' for one command.\n"
    "Exit status: 0 done, 1 rejected or findings, 2 bad usage.\n";

constexpr const char* kImportHelp =
    "usage: vadem-data import [--allow-empty] FILE.csv DIR\n"
    "\n"
    "Reads FILE.csv (UTF-8, commas, fields in double quotes where needed, an optional\n"
    "byte-order mark). Its first line names the ten columns GX, TX, PX, RX, PakX, COLX,\n"
    "LicTypeX, ID, UT and CX in any order; data line n becomes row n of the register.\n"
    "\n"
    "Writes DIR only when the whole file is good: every text must be writable in\n"
    "Windows-1256, at most 126 bytes long and free of control characters (tabs, line\n"
    "breaks, ...), with at most 13000 data lines. Otherwise it names each faulty line and\n"
    "column and changes nothing. A file without data lines would empty the register; it is\n"
    "refused unless --allow-empty is given.\n"
    "\n"
    "The new files are written into a new folder beside DIR, flushed to disk, and swapped\n"
    "with DIR in one step, so DIR is never left half-written and a program or export\n"
    "reading it meanwhile sees the old register or the new one whole. DIR keeps its owner,\n"
    "group and mode, and each file the mode of the one it replaces, where you may set them.\n"
    "DIR is resolved as the system resolves it (links and .. in the path lead where they\n"
    "point); DIR itself may not be a link, and it may hold only the ten register files.\n"
    "\n"
    "One import at a time into a DIR: import refuses to start while another import into\n"
    "the same DIR is running (it holds .DIR.lock beside DIR), and says so; run it again\n"
    "when the other has finished. On a file system that cannot swap two folders in one step\n"
    "the swap is two renames; if an import is killed between them, DIR is missing until\n"
    "the next run of vadem-data on DIR (any command) puts the old register back. Folders\n"
    "that interrupted imports left beside DIR (.DIR.import-*) are removed by the next run\n"
    "and reported.\n"
    "\n"
    "A DIR that is a mount point cannot be swapped with another folder: import into a\n"
    "folder inside it instead (DIR/data, and start the program in DIR), or mount the file\n"
    "system one folder higher.\n"
    "Exit status: 0 written, 1 rejected or not written, 2 bad usage.\n";

constexpr const char* kExportHelp =
    "usage: vadem-data export [--bom] DIR\n"
    "\n"
    "Prints the register in DIR as CSV on standard output: the header, then rows 1 up to\n"
    "the last row that holds any text. Importing the output gives the same cells. The ten\n"
    "files are read as one whole: an import that replaces DIR meanwhile gives the old or\n"
    "the new register, never a mix. At most 13000 records of a file are read.\n"
    "--bom starts the output with a UTF-8 byte-order mark, which some spreadsheets need.\n"
    "Exit status: 0 done, 1 a data file is missing or unreadable, or the output could not\n"
    "be written (a full disk: what was written is incomplete), 2 bad usage.\n";

constexpr const char* kCheckHelp =
    "usage: vadem-data check DIR\n"
    "\n"
    "Checks the ten data files in DIR. Per file: missing or unreadable (anything but a\n"
    "regular file is), the number of records (13000 expected), length fields above 126, a\n"
    "partial last record, control bytes in a text. Across files: companies (CX) that are\n"
    "not in the program's company list. Trade names carried by several rows are listed as\n"
    "notes: the program shows only the last of them when one is selected. Texts are quoted\n"
    "with control bytes written as \\xNN.\n"
    "Exit status: 0 nothing but notes, 1 problems found or the report could not be\n"
    "written, 2 bad usage.\n";

bool isHelp(const std::string& a) {
    return a == "--help" || a == "-h";
}

int usageError(std::ostream& err, const std::string& message, const char* help) {
    err << "vadem-data: " << message << "\n\n" << help;
    return kExitUsage;
}

// Each line of `text` as a message of the tool.
void tell(std::ostream& err, const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        err << "vadem-data: " << line << "\n";
}

void tell(std::ostream& err, const files::Report& report) {
    for (const auto& note : report.notes)
        tell(err, note);
    for (const auto& warning : report.warnings)
        tell(err, "warning: " + warning);
}

// Splits options from operands; false (and a usage message) on an unknown option.
bool parseArgs(const std::vector<std::string>& a, const std::vector<std::string>& known,
               std::vector<std::string>& options, std::vector<std::string>& rest,
               std::string& unknown) {
    for (const auto& arg : a) {
        if (arg.size() > 1 && arg[0] == '-') {
            if (std::find(known.begin(), known.end(), arg) == known.end()) {
                unknown = arg;
                return false;
            }
            options.push_back(arg);
        } else {
            rest.push_back(arg);
        }
    }
    return true;
}

void cannotWrite(std::ostream& err, int e) {
    err << "vadem-data: cannot write to standard output"
        << (e ? std::string(" (") + std::strerror(e) + ")" : std::string())
        << "; what was written is incomplete\n";
}

// Writes `text` to `out`, or says why it could not.
bool print(std::ostream& out, std::ostream& err, const std::string& text) {
    errno = 0;
    out << text;
    if (out) return true;
    cannotWrite(err, errno);
    return false;
}

bool has(const std::vector<std::string>& options, const char* option) {
    return std::find(options.begin(), options.end(), option) != options.end();
}

int runImport(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    std::vector<std::string> options, rest;
    std::string unknown;
    if (!parseArgs(a, {"--allow-empty"}, options, rest, unknown)) {
        return usageError(err, "unknown option " + unknown, kImportHelp);
    }
    if (rest.size() != 2) return usageError(err, "import needs FILE.csv and DIR", kImportHelp);
    const std::string& file = rest[0];
    const std::string& dir = rest[1];
    auto unchanged = [&] {
        err << "vadem-data: nothing was written; " << dir << " is unchanged.\n";
        return kExitFindings;
    };

    // The lock first: what recovery puts back, and the check of DIR, hold until the end.
    auto replacement = files::Replacement::begin(pathFromUtf8(dir), dataFileNames());
    if (!replacement) {
        tell(err, replacement.error().message);
        return unchanged();
    }
    tell(err, replacement->recovery());

    auto csv = files::readFile(pathFromUtf8(file), kMaxCsvBytes);
    if (!csv) {
        const std::string& why = csv.error().message;
        tell(err, "cannot read " + file + ": " + (why == files::kMissing ? "no such file" : why));
        return unchanged();
    }
    if (csv->size > kMaxCsvBytes) {
        tell(err, file + " is " + std::to_string(csv->size) +
                      " bytes, larger than a register of 13000 rows can be in CSV (under 50 MB)");
        return unchanged();
    }
    ImportResult imported = readRegisterCsv(csv->bytes);
    csv->bytes = std::string();
    if (!imported.ok()) {
        for (const auto& p : imported.problems)
            err << file << ": " << p.describe() << "\n";
        if (imported.more) err << file << ": ... and more problems\n";
        return unchanged();
    }
    if (imported.cells.rows() == 0 && !has(options, "--allow-empty")) {
        tell(err, file + " holds no data lines: importing it would leave an empty register in " +
                      dir + ". Give --allow-empty to do that");
        return unchanged();
    }
    auto written = replacement->replace(
        [&](const std::string& name) { return encodedFile(imported.cells, name); });
    if (!written) {
        tell(err, written.error().message);
        return unchanged();
    }
    tell(err, *written);
    const bool told = print(out, err,
                            "Wrote " + std::to_string(imported.cells.rows()) + " rows from " +
                                file + " into " + pathToUtf8(replacement->dir()) + ".\n");
    return told ? kExitOk : kExitFindings;
}

int runExport(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    std::vector<std::string> options, rest;
    std::string unknown;
    if (!parseArgs(a, {"--bom"}, options, rest, unknown)) {
        return usageError(err, "unknown option " + unknown, kExportHelp);
    }
    if (rest.size() != 1) return usageError(err, "export needs one DIR", kExportHelp);
    const std::string& dir = rest[0];
    tell(err, files::recoverInterrupted(pathFromUtf8(dir), dataFileNames()));
    DrugTable table;
    auto loaded = loadDrugTable(pathFromUtf8(dir), table);
    if (!loaded) {
        tell(err, loaded.error().message);
        return kExitFindings;
    }
    errno = 0;
    if (!writeRegisterCsv(table, out, has(options, "--bom"))) {
        cannotWrite(err, errno);
        return kExitFindings;
    }
    return kExitOk;
}

int runCheck(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    if (a.size() != 1 || a[0].empty() || a[0][0] == '-') {
        return usageError(err, "check needs one DIR", kCheckHelp);
    }
    tell(err, files::recoverInterrupted(pathFromUtf8(a[0]), dataFileNames()));
    CheckReport report = checkRegisterFolder(pathFromUtf8(a[0]), programCompanies());
    if (!print(out, err, report.describe())) return kExitFindings;
    return report.clean() ? kExitOk : kExitFindings;
}

}  // namespace

int runDataTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return usageError(err, "no command given", kUsage);
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    struct Command {
        const char* name;
        const char* help;
        int (*run)(const std::vector<std::string>&, std::ostream&, std::ostream&);
    };
    static constexpr Command kCommands[] = {
        {"import", kImportHelp, runImport},
        {"export", kExportHelp, runExport},
        {"check", kCheckHelp, runCheck},
    };
    int status = -1;
    if (isHelp(command)) status = print(out, err, kUsage) ? kExitOk : kExitFindings;
    for (const auto& c : kCommands) {
        if (status >= 0 || command != c.name) continue;
        for (const auto& arg : rest) {
            if (isHelp(arg)) {
                status = print(out, err, c.help) ? kExitOk : kExitFindings;
                break;
            }
        }
        if (status < 0) status = c.run(rest, out, err);
    }
    if (status < 0) return usageError(err, "unknown command \"" + command + "\"", kUsage);

    // What is still buffered must arrive too: a full disk or /dev/full fails the command.
    // (A failure before this has been reported by print.)
    if (out) {
        errno = 0;
        out.flush();
        if (!out) {
            cannotWrite(err, errno);
            return status == kExitOk ? kExitFindings : status;
        }
    }
    return status;
}

}  // namespace vadem::data
