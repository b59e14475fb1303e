#include "data/DataTool.h"

#include "catalogue/DrugTableLoader.h"
#include "data/RegisterCheck.h"
#include "data/RegisterCsv.h"
#include "data/RegisterFolder.h"

namespace vadem::data {
namespace {

constexpr const char* kUsage =
    "usage: vadem-data import FILE.csv DIR\n"
    "       vadem-data export [--bom] DIR\n"
    "       vadem-data check DIR\n"
    "\n"
    "Turns the register between the spreadsheet form people maintain (CSV) and the ten\n"
    "data files the program reads (GX, TX, PX, RX, PakX, COLX, LicTypeX, ID, UT, CX).\n"
    "Run 'vadem-data COMMAND --help' for one command.\n"
    "Exit status: 0 done, 1 rejected or findings, 2 bad usage.\n";

constexpr const char* kImportHelp =
    "usage: vadem-data import FILE.csv DIR\n"
    "\n"
    "Reads FILE.csv (UTF-8, commas, fields in double quotes where needed, an optional\n"
    "byte-order mark). Its first line names the ten columns GX, TX, PX, RX, PakX, COLX,\n"
    "LicTypeX, ID, UT and CX in any order; data line n becomes row n of the register.\n"
    "\n"
    "Writes DIR only when the whole file is good: every text must be writable in\n"
    "Windows-1256 and at most 126 bytes long, with at most 13000 data lines. Otherwise it\n"
    "names each faulty line and column and changes nothing. The new files are written into\n"
    "a new folder beside DIR, flushed to disk, and swapped with DIR in one step, so DIR is\n"
    "never left half-written. DIR may hold only register files.\n"
    "Exit status: 0 written, 1 rejected or not written, 2 bad usage.\n";

constexpr const char* kExportHelp =
    "usage: vadem-data export [--bom] DIR\n"
    "\n"
    "Prints the register in DIR as CSV on standard output: the header, then rows 1 up to\n"
    "the last row that holds any text. Importing the output gives the same cells.\n"
    "--bom starts the output with a UTF-8 byte-order mark, which some spreadsheets need.\n"
    "Exit status: 0 done, 1 a data file is missing or unreadable, 2 bad usage.\n";

constexpr const char* kCheckHelp =
    "usage: vadem-data check DIR\n"
    "\n"
    "Checks the ten data files in DIR. Per file: missing or unreadable, the number of\n"
    "records (13000 expected), length fields above 126, a partial last record, control\n"
    "bytes in a text. Across files: companies (CX) that are not in the program's company\n"
    "list. Trade names carried by several rows are listed as notes: the program shows only\n"
    "the last of them when one is selected.\n"
    "Exit status: 0 nothing but notes, 1 problems found, 2 bad usage.\n";

bool isHelp(const std::string& a) {
    return a == "--help" || a == "-h";
}

int usageError(std::ostream& err, const std::string& message, const char* help) {
    err << "vadem-data: " << message << "\n\n" << help;
    return kExitUsage;
}

int runImport(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    if (a.size() != 2) return usageError(err, "import needs FILE.csv and DIR", kImportHelp);
    const std::string& file = a[0];
    const std::string& dir = a[1];
    std::string text, error;
    if (!readWholeFile(file, text, error)) {
        err << "vadem-data: cannot read " << file << ": " << error << "\n";
        return kExitFindings;
    }
    ImportResult imported = readRegisterCsv(text);
    if (!imported.ok()) {
        for (const auto& p : imported.problems)
            err << file << ": " << p.describe() << "\n";
        if (imported.more) err << file << ": ... and more problems\n";
        err << "vadem-data: nothing was written; " << dir << " is unchanged.\n";
        return kExitFindings;
    }
    WriteResult written = writeRegisterFolder(imported.cells, dir);
    if (!written.ok) {
        err << "vadem-data: " << written.error << "\n";
        err << "vadem-data: nothing was written; " << dir << " is unchanged.\n";
        return kExitFindings;
    }
    if (!written.warning.empty()) err << "vadem-data: warning: " << written.warning << "\n";
    out << "Wrote " << imported.cells.rows() << " rows from " << file << " into " << dir << ".\n";
    return kExitOk;
}

int runExport(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    bool bom = false;
    std::vector<std::string> rest;
    for (const auto& arg : a) {
        if (arg == "--bom") {
            bom = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return usageError(err, "unknown option " + arg, kExportHelp);
        } else {
            rest.push_back(arg);
        }
    }
    if (rest.size() != 1) return usageError(err, "export needs one DIR", kExportHelp);
    DrugTable table;
    LoadResult loaded = loadDrugTable(rest[0], table);
    if (!loaded.ok()) {
        for (const auto& p : loaded.problems) {
            err << "vadem-data: " << rest[0] << "/" << p.file << ": " << p.reason << "\n";
        }
        return kExitFindings;
    }
    out << registerCsv(table, bom);
    return out ? kExitOk : kExitFindings;
}

int runCheck(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    if (a.size() != 1) return usageError(err, "check needs one DIR", kCheckHelp);
    CheckReport report = checkRegisterFolder(a[0], programCompanies());
    out << report.describe();
    return report.clean() ? kExitOk : kExitFindings;
}

}  // namespace

int runDataTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return usageError(err, "no command given", kUsage);
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (isHelp(command)) {
        out << kUsage;
        return kExitOk;
    }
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
    for (const auto& c : kCommands) {
        if (command != c.name) continue;
        for (const auto& arg : rest) {
            if (isHelp(arg)) {
                out << c.help;
                return kExitOk;
            }
        }
        return c.run(rest, out, err);
    }
    return usageError(err, "unknown command \"" + command + "\"", kUsage);
}

}  // namespace vadem::data
