/*
 * Runs the vadem-data command line. runDataTool takes the first word as the command, prints a help
 * text when a later word asks for one, and otherwise hands the remaining words to runImport,
 * runExport, runCheck or runDiff. Each of these splits its words with parseArgs, settles the
 * register folder (the one given, or defaultRegister), writes results to out and every message to
 * err as "vadem-data: " lines, and returns exit code 0, 1 or 2. Import takes its locks through
 * files::Generations before reading the file, then swaps the new files into the folder, while
 * export and check first let files::recoverInterrupted finish any interrupted swap. runDataTool
 * flushes out last, so a write that fails late still changes the status.
 */
#include "data/DataTool.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "base/Paths.h"
#include "catalogue/DrugTableLoader.h"
#include "data/PublishedList.h"
#include "data/RegisterCheck.h"
#include "data/RegisterCsv.h"
#include "data/RegisterDiff.h"
#include "data/RegisterFolder.h"
#include "data/RegisterOrigin.h"
#include "files/Files.h"
#include "files/Generations.h"
#include "files/RegisterHome.h"
#include "search/TextRules.h"
#if VADEM_HAVE_XLSX
#include "data/RegisterXlsx.h"
#endif

namespace vadem::data {
namespace {

namespace fs = std::filesystem;

// The help texts are written out whole; they name the register's row count.
static_assert(kRowCount == 13000, "the help texts below name the row count: mend them");

#ifdef _WIN32
// This path only appears in the usage text, spliced into kUsage.
#define VADEM_INSTALLED_HOME "%ProgramData%\\Vadem\\data"
#else
#define VADEM_INSTALLED_HOME "/var/lib/vadem/data"
#endif

#if VADEM_HAVE_XLSX
// Expands to an empty string when the build cannot write workbooks, so kUsage needs no #if around
// its usage line.
#define VADEM_XLSX_USAGE "       vadem-data export --xlsx FILE.xlsx [DIR]\n"
#define VADEM_XLSX_HELP                                                                        \
    "--xlsx FILE.xlsx writes the register as a workbook instead: every cell a text cell, so\n" \
    "a spreadsheet keeps ids such as 12/2005, prices such as 15.00 and leading zeros as\n"     \
    "they are; the header row bold and frozen. Reading it back gives exactly the cells of\n"   \
    "the CSV export.\n"
#else
#define VADEM_XLSX_USAGE ""
#define VADEM_XLSX_HELP                                                                     \
    "This build has no --xlsx (writing workbooks needs libxlsxwriter, which it was built\n" \
    "without); export CSV and open it through the spreadsheet's text import instead.\n"
#endif

// Shared by the import and diff usage lines, so both list the same source options.
#define VADEM_SOURCE_OPTIONS "[--map MAPPING] [--clean] [--cut] [--keep-order] [--sheet NAME] "
#if VADEM_HAVE_XLSX_READ
#define VADEM_WORKBOOK_HELP                                                                  \
    "FILE may be a workbook (.xlsx): its first sheet not hidden is read (and named when\n"   \
    "it has others), or the one --sheet names,\n"                                            \
    "each cell as the text the spreadsheet shows (an id typed as 12/2005 and kept as text\n" \
    "stays 12/2005; a number shows as its number format writes it). Row n of the sheet is\n" \
    "line n of a CSV file.\n"
#else
#define VADEM_WORKBOOK_HELP                                                            \
    "This build reads no workbooks (that needs libzip and expat, which it was built\n" \
    "without): save the sheet as CSV (\"CSV UTF-8\") and give that.\n"
#endif
// Spliced into the import help; the diff help points back to import for these options rather than
// repeating them.
#define VADEM_MAPPING_HELP                                                                      \
    "A published list (an authority's register in its own columns) is read through a\n"         \
    "column mapping. When the first line names none of the ten columns, one is guessed from\n"  \
    "its names in English or Arabic (Trade Name or \xD8\xA7\xD9\x84\xD8\xA7\xD8\xB3\xD9\x85 "   \
    "\xD8\xA7\xD9\x84\xD8\xAA\xD8\xAC\xD8\xA7\xD8\xB1\xD9\x8A for TX, RegisterNumber for ID, "  \
    "...)\n"                                                                                    \
    "and printed; it is used when it finds the trade names and the prices. --map MAPPING\n"     \
    "gives one instead:\n"                                                                      \
    "a text file of lines such as\n"                                                            \
    "    TX = Trade Name\n"                                                                     \
    "    GX = Scientific Name + Strength + StrengthUnit\n"                                      \
    "    RX =\n"                                                                                \
    "(the printed guess is one: save it, change it, give it). A register column not written,\n" \
    "or written without a source, stays empty; a name holding + or = goes in double quotes.\n"  \
    "Several sources are joined with a blank between their non-empty cells. In GX a comma\n"    \
    "outside brackets directly followed by a letter or digit separates ingredients and\n"       \
    "becomes +, as the register writes combinations; when each further source lists as\n"       \
    "many items the same way (a strength and a unit per ingredient), they are paired:\n"        \
    "\"SODIUM CHLORIDE 0.9 %+POTASSIUM CHLORIDE 0.075 %\".\n"                                   \
    "--clean cleans what published lists carry that the register cannot hold: blanks at\n"      \
    "either end of a cell that include a tab or a line break are dropped, and a letter\n"       \
    "Windows-1256 lacks is written as its base letter (\xC4\xB0 as I, \xC5\x84 as n, \xC5\x82 " \
    "as\n"                                                                                      \
    "l). A price written for show, with a currency before it or a thousands separator\n"        \
    "(SAR 15.00, 1,234.50), which the program would read as 0 or 1, is taken as its\n"          \
    "number alone (15.00, 1234.50). Every cell it changes is listed; without it such\n"         \
    "cells are refused, and the refusal says so.\n"                                             \
    "--cut keeps the first 126 characters of a longer text (a record holds no more), each\n"    \
    "cut listed; without it such texts are refused.\n"                                          \
    "A list read through a mapping becomes rows in the order of their trade names (TX), as\n"   \
    "the program lists them: letter case aside, equal names in the file's order, rows\n"        \
    "without a trade name last. --keep-order keeps the file's order instead.\n"

// Built from adjacent literals and the macros above, so each build's text names only the features
// it has.
constexpr const char* kUsage =
    "usage: vadem-data import [--allow-empty] [--encoding utf-8|windows-1256]\n"
    "                         " VADEM_SOURCE_OPTIONS
    "FILE [DIR]\n"
    "       vadem-data export [--bom] [DIR]\n" VADEM_XLSX_USAGE
    "       vadem-data check [DIR]\n"
    "       vadem-data diff [--csv] [--encoding utf-8|windows-1256] " VADEM_SOURCE_OPTIONS
    "OLD NEW\n"
    "\n"
    "Turns the register between the spreadsheet form people maintain (CSV) and the ten\n"
    "data files the program reads (GX, TX, PX, RX, PakX, COLX, LicTypeX, ID, UT, CX), and\n"
    "shows what changed between two copies of it.\n"
    "Without DIR, a command works on the register the program beside it reads: data\n"
    "beside the program, else the installed register (" VADEM_INSTALLED_HOME
    "),\n"
    "else data in the working folder; it says which folder that is.\n"
#if !VADEM_HAVE_XLSX
    "This build has no export --xlsx (it needs libxlsxwriter).\n"
#endif
#if !VADEM_HAVE_XLSX_READ
    "This build reads no workbooks (it needs libzip and expat); import and diff take CSV.\n"
#endif
    "Run 'vadem-data COMMAND --help' for one command.\n"
    "Exit status: 0 done, 1 rejected or findings, 2 bad usage (diff: 0 the same, 1 they\n"
    "differ, 2 bad usage or a register that cannot be read).\n";

constexpr const char* kImportHelp =
    "usage: vadem-data import [--allow-empty] [--encoding utf-8|windows-1256]\n"
    "                         " VADEM_SOURCE_OPTIONS
    "FILE [DIR]\n"
    "\n"
    "Reads FILE.csv as spreadsheets save it: fields in double quotes where needed, separated\n"
    "by commas, or by semicolons when the first line has semicolons and no comma (as where\n"
    "the decimal mark is a comma). The text is UTF-8, with or without a byte-order mark, or\n"
    "Windows-1256 (plain \"CSV\" of a spreadsheet on an Arabic Windows), which is taken when\n"
    "the file is not UTF-8, and said; --encoding gives it instead. Its first line names the\n"
    "ten columns GX, TX, PX, RX, PakX, COLX, LicTypeX, ID, UT and CX in any order; data line\n"
    "n becomes row n of the register.\n"
    "\n"
    "A spreadsheet that took registration ids or prices for dates or numbers saves them\n"
    "changed (Dec-05 for 12/2005, 1.23457E+11 for 123456789012): import refuses such cells\n"
    "when other cells of the column show the column is not written so, and says how to\n"
    "avoid it.\n"
    "\n"
    "Writes DIR only when the whole file is good: every text must be writable in\n"
    "Windows-1256, at most 126 bytes long and free of control characters (tabs, line\n"
    "breaks, ...), with at most 13000 data lines. Otherwise it names each faulty line and\n"
    "column and changes nothing. A file without data lines would empty the register; it is\n"
    "refused unless --allow-empty is given.\n"
    "\n" VADEM_WORKBOOK_HELP "\n" VADEM_MAPPING_HELP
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
    "usage: vadem-data export [--bom] [DIR]\n" VADEM_XLSX_USAGE
    "\n"
    "Prints the register in DIR as CSV on standard output: the header, then rows 1 up to\n"
    "the last row that holds any text. Importing the output gives the same cells. The ten\n"
    "files are read as one whole: an import that replaces DIR meanwhile gives the old or\n"
    "the new register, never a mix. At most 13000 records of a file are read.\n"
    "--bom starts the output with a UTF-8 byte-order mark, which some spreadsheets "
    "need.\n" VADEM_XLSX_HELP
    "Exit status: 0 done, 1 a data file is missing or unreadable, or the output could not\n"
    "be written (a full disk: what was written is incomplete), 2 bad usage.\n";

constexpr const char* kCheckHelp =
    "usage: vadem-data check [DIR]\n"
    "\n"
    "Checks the ten data files in DIR. Per file: missing or unreadable (anything but a\n"
    "regular file is), the number of records (13000 expected), length fields above 126, a\n"
    "partial last record, control bytes in a text. Across files: companies (CX) that are\n"
    "not in the company list the program offers (on the sample register, its designed\n"
    "list; on any other, every company it names). Trade names carried by several rows are\n"
    "listed as notes: the program shows only the last of them when one is selected. Texts\n"
    "are quoted with control bytes written as \\xNN.\n"
    "Exit status: 0 nothing but notes, 1 problems found or the report could not be\n"
    "written, 2 bad usage.\n";

constexpr const char* kDiffHelp =
    "usage: vadem-data diff [--csv] [--encoding utf-8|windows-1256] " VADEM_SOURCE_OPTIONS
    "OLD NEW\n"
    "\n"
    "Shows what changed from the register OLD to the register NEW; each is a register\n"
    "folder or a file that import would accept (--encoding, --map, --clean, --keep-order and\n"
    "--sheet as for import, the same for both: two editions of a published list compare\n"
    "directly).\n"
    "A product is known by its registration id (ID), compared as editions write it: letter\n"
    "case, blanks and the leading zeros of its numbers aside (0602221678 is 602221678); a\n"
    "row without an id by its trade name. The trade name is no part of it: a product renamed\n"
    "has changed. Rows of one id are paired by the same cells, then by trade name (case and\n"
    "blanks aside), pack size and price, then by trade name, then by pack size and price,\n"
    "then in the order of their cells; row order plays no part. Rows without any text are\n"
    "not products. A paired row with other cells has changed; a row of NEW without a pair\n"
    "is added, one of OLD removed.\n"
    "\n"
    "The report: a line of counts, then the price changes (old price, new price and the\n"
    "change in percent, largest rise first), the added rows, the removed rows and the other\n"
    "changed cells. Prices are compared as the program reads them, so 15.0 for 15.00 is not\n"
    "a price change (it is listed with the other changes).\n"
    "--csv prints instead one CSV line per difference under the header\n"
    "change,ID,TX,column,old,new (an added or removed row is one line, its column empty).\n"
    "Exit status: 0 the same products and cells, 1 they differ, 2 bad usage, a register\n"
    "that cannot be read, or output that could not be written.\n";

// Both spellings count, whether they come as the command word or anywhere after it.
bool isHelp(const std::string& a) {
    return a == "--help" || a == "-h";
}

// Prints the message, a blank line and the whole help text, then returns the bad-usage status for
// the caller to pass on.
int usageError(std::ostream& err, const std::string& message, const char* help) {
    err << "vadem-data: " << message << "\n\n" << help;
    return kExitUsage;
}

// Each line of `text` as a message of the tool.
void tell(std::ostream& err, const std::string& text) {
    // Splitting on line breaks gives every line its own prefix; an empty text prints nothing,
    // which lets callers pass possibly empty reports without checking them.
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        err << "vadem-data: " << line << "\n";
}

// Notes are printed as they stand, and warnings get a "warning: " prefix on each of their lines.
void tell(std::ostream& err, const files::Report& report) {
    for (const auto& note : report.notes)
        tell(err, note);
    for (const auto& warning : report.warnings)
        tell(err, "warning: " + warning);
}

// The register a command given no folder works on, and which folder that is.
std::string defaultRegister(std::ostream& err) {
    // The folder is chosen from files::registerPlaces by files::defaultToolRegister.
    const fs::path dir = files::defaultToolRegister(files::registerPlaces());
    std::error_code ec;
    // The absolute path is only used in the message; if it cannot be formed, the path as found is
    // shown instead, and it is that path, not the absolute one, that is returned.
    const fs::path shown = fs::absolute(dir, ec);
    tell(err, "the register folder: " + pathToUtf8(ec ? dir : shown));
    return pathToUtf8(dir);
}

// The options and operands of one command, after parseArgs has sorted its words.
struct Args {
    std::vector<std::string> flags;             // given options without a value
    std::map<std::string, std::string> values;  // given options with one
    std::vector<std::string> operands;
    // Matches the option exactly as written; a flag given twice is simply stored twice.
    bool has(const char* flag) const {
        return std::find(flags.begin(), flags.end(), flag) != flags.end();
    }
};

// Splits options from operands: `flags` stand alone, `valued` take the next word. Returns
// what is wrong with the words, if anything.
std::optional<std::string> parseArgs(const std::vector<std::string>& a,
                                     const std::vector<std::string>& flags,
                                     const std::vector<std::string>& valued, Args& out) {
    auto known = [](const std::vector<std::string>& list, const std::string& arg) {
        return std::find(list.begin(), list.end(), arg) != list.end();
    };
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string& arg = a[i];
        // A lone "-" or an empty word is taken as an operand, not as an option.
        if (arg.size() <= 1 || arg[0] != '-') {
            out.operands.push_back(arg);
        } else if (known(flags, arg)) {
            out.flags.push_back(arg);
        } else if (known(valued, arg)) {
            // A valued option as the last word is an error; otherwise the next word is taken as
            // its value even if it starts with '-'.
            if (i + 1 == a.size()) return arg + " needs a value";
            // A repeated valued option keeps only its last value.
            out.values[arg] = a[++i];
        } else {
            return "unknown option " + arg;
        }
    }
    return std::nullopt;
}

// --encoding's value; false when it names none of the two.
bool encodingOf(const Args& args, CsvEncoding& encoding) {
    // Without --encoding the caller's value (Detect) is left as it is, and that is not an error.
    auto it = args.values.find("--encoding");
    if (it == args.values.end()) return true;
    // The name is folded by search::foldAscii before being compared with the lower-case spellings
    // below.
    const std::string name = search::foldAscii(it->second);
    if (name == "utf-8" || name == "utf8") {
        encoding = CsvEncoding::Utf8;
    } else if (name == "windows-1256" || name == "cp1256") {
        encoding = CsvEncoding::Windows1256;
    } else {
        return false;
    }
    return true;
}

// The system's reason is added only when errno was set; with e at 0 the message names no cause.
void cannotWrite(std::ostream& err, int e) {
    err << "vadem-data: cannot write to standard output"
        << (e ? std::string(" (") + std::strerror(e) + ")" : std::string())
        << "; what was written is incomplete\n";
}

// Writes `text` to `out`, or says why it could not.
bool print(std::ostream& out, std::ostream& err, const std::string& text) {
    // errno is cleared first so that a failure reports this write's cause, not an older one.
    errno = 0;
    out << text;
    // A stream that had already failed before this write also returns false and reports the
    // failure again.
    if (out) return true;
    cannotWrite(err, errno);
    return false;
}

// --map, --clean, --cut and --keep-order; false when the mapping cannot be read (said on `err`).
bool sourceOptionsOf(const Args& args, SourceOptions& options, std::ostream& err) {
    // The flags are only set here; the mapping below is the only part that can fail.
    options.clean = args.has("--clean");
    options.cut = args.has("--cut");
    options.keepOrder = args.has("--keep-order");
    auto it = args.values.find("--map");
    if (it == args.values.end()) return true;
    // The file is read with 1 << 20 (1048576) passed to readFile as its size bound.
    auto text = files::readFile(pathFromUtf8(it->second), std::size_t{1} << 20);
    if (!text) {
        const std::string& why = text.error().message;
        tell(err, "cannot read the mapping " + it->second + ": " +
                      (why == files::kMissing ? "no such file" : why));
        return false;
    }
    // Only a mapping given with --map is set here; without one, options.mapping stays as it was
    // built.
    auto mapping = mappingFromText(text->bytes);
    if (!mapping) {
        tell(err, it->second + ": " + mapping.error().message);
        return false;
    }
    options.mapping = std::move(*mapping);
    return true;
}

// An empty name when --sheet is absent; it is passed to readRegisterFile as it is.
std::string sheetOf(const Args& args) {
    auto it = args.values.find("--sheet");
    return it == args.values.end() ? std::string() : it->second;
}

// Order matters: the words are checked first, so bad usage never takes locks, then the locks are
// taken, then the file is read, the empty case refused, the old register read, the new files
// written and the origin recorded.
int runImport(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    Args args;
    if (auto wrong = parseArgs(a, {"--allow-empty", "--clean", "--cut", "--keep-order"},
                               {"--encoding", "--map", "--sheet"}, args)) {
        return usageError(err, *wrong, kImportHelp);
    }
    SourceOptions options;
    // A mapping that cannot be read gives the bad-usage status; its message has already been
    // printed without the help text.
    if (!sourceOptionsOf(args, options, err)) return kExitUsage;
    CsvEncoding encoding = CsvEncoding::Detect;
    if (!encodingOf(args, encoding)) {
        return usageError(err, "--encoding is utf-8 or windows-1256", kImportHelp);
    }
    // One operand is FILE alone, and DIR then comes from defaultRegister; two are FILE and DIR.
    if (args.operands.empty() || args.operands.size() > 2) {
        return usageError(err, "import needs FILE.csv and DIR", kImportHelp);
    }
    const std::string& file = args.operands[0];
    // defaultRegister is only called when DIR is missing, so naming the folder is printed only in
    // that case.
    const std::string dir = args.operands.size() == 2 ? args.operands[1] : defaultRegister(err);
    // Every failure after the words are accepted ends here, with the same note and the findings
    // status.
    auto unchanged = [&] {
        err << "vadem-data: nothing was written; " << dir << " is unchanged.\n";
        return kExitFindings;
    };

    // The locks first (DIR's and that of the generation kept beside it): what recovery puts
    // back, and the check of DIR, hold until the end.
    auto gens = files::Generations::begin(pathFromUtf8(dir), dataFileNames());
    // Nothing has been read or written yet, so a failure to take the locks leaves DIR untouched.
    if (!gens) {
        tell(err, gens.error().message);
        return unchanged();
    }
    // The recovery report may be empty, and tell then prints nothing.
    tell(err, gens->recovery());

    // The mapper is built from the source options; readRegisterFile uses it when the file's first
    // line is a published list's header and not the register's own.
    PublishedListMapper mapper(options);
    std::optional<ImportResult> imported =
        readRegisterFile(file, encoding, mapper, sheetOf(args), err);
    if (!imported) return unchanged();
    // Zero data rows would empty the register, so that case is only written when --allow-empty is
    // given.
    if (imported->cells.rows() == 0 && !args.has("--allow-empty")) {
        tell(err, file + " holds no data lines: importing it would leave an empty register in " +
                      dir + ". Give --allow-empty to do that");
        return unchanged();
    }
    // The register replaced is kept beside it, as the program's update keeps it: so the
    // program's undo and its "was" prices follow an import too. One that cannot be read
    // whole (what an import may be mending) is not kept, and that is said.
    std::optional<std::vector<std::string>> current;
    // The replaced register's origin is read before the replace, because afterwards the folder
    // holds the new register.
    const std::optional<RegisterOrigin> replacedOrigin = originOf(gens->dir());
    // A folder that holds no register yet has nothing to keep, so it is not read and no warning is
    // given.
    if (!files::holdsNoRegister(gens->dir())) {
        auto read = registerFiles(gens->dir());
        if (read) {
            current = std::move(*read);
        } else {
            // A register that cannot be read is only warned about; the import still goes on and
            // simply keeps no generation of it.
            tell(err,
                 "warning: the register replaced cannot be read whole, so it is not kept "
                 "in " +
                     pathToUtf8(gens->keptDir()) + " (" + read.error().message + ")");
        }
    }
    std::optional<files::Generations::Content> keep;
    // keep stays empty when nothing was read, and replace then keeps nothing beside DIR.
    if (current) keep = contentOf(*current);
    // replace asks for each data file by name, and encodedFile gives that file's bytes from the
    // imported cells.
    auto written = gens->replace(
        [&](const std::string& name) { return encodedFile(imported->cells, name); }, keep);
    if (!written) {
        tell(err, written.error().message);
        return unchanged();
    }
    tell(err, *written);
    // The origin stores only the file's name, not its path, together with the file's date, the
    // time of the import and the number of rows.
    const RegisterOrigin origin{.how = "import",
                                .file = pathToUtf8(pathFromUtf8(file).filename()),
                                .fileDate = fileDateOf(pathFromUtf8(file)),
                                .when = nowText(),
                                .rows = imported->cells.rows()};
    // The replaced register's origin is passed on only when that register was kept; a failure here
    // is just a warning, since the register has already been written.
    if (auto recorded = recordOrigins(gens->dir(), origin, current ? replacedOrigin : std::nullopt);
        !recorded) {
        tell(err, "warning: where the register came from could not be kept: " +
                      recorded.error().message);
    }
    // If the summary line cannot be printed, the status is 1 even though DIR was written.
    const bool told = print(out, err,
                            "Wrote " + rowCount(imported->cells.rows()) + " from " + file +
                                " into " + pathToUtf8(gens->dir()) + ".\n");
    return told ? kExitOk : kExitFindings;
}

int runExport(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    Args args;
    if (auto wrong = parseArgs(a, {"--bom"}, {"--xlsx"}, args)) {
        return usageError(err, *wrong, kExportHelp);
    }
    // --xlsx is accepted as a word on every build so that a build without workbook writing can
    // refuse it with its own message.
    const auto xlsx = args.values.find("--xlsx");
#if !VADEM_HAVE_XLSX
    if (xlsx != args.values.end()) {
        return usageError(err, "this build cannot write workbooks (--xlsx)", kExportHelp);
    }
#endif
    // A byte-order mark only belongs to CSV output, so asking for it with --xlsx is bad usage.
    if (xlsx != args.values.end() && args.has("--bom")) {
        return usageError(err, "--bom is for CSV; a workbook needs none", kExportHelp);
    }
    // Zero operands use the default register; one names DIR.
    if (args.operands.size() > 1) return usageError(err, "export needs one DIR", kExportHelp);
    const std::string dir = args.operands.empty() ? defaultRegister(err) : args.operands[0];
    // Recovery of an interrupted import runs and is reported before the folder is loaded, so the
    // load sees the restored register.
    tell(err, files::recoverInterrupted(pathFromUtf8(dir), dataFileNames()));
    DrugTable table;
    auto loaded = loadDrugTable(pathFromUtf8(dir), table);
    if (!loaded) {
        tell(err, loaded.error().message);
        return kExitFindings;
    }
#if VADEM_HAVE_XLSX
    if (xlsx != args.values.end()) {
        auto written = writeRegisterXlsx(table, pathFromUtf8(xlsx->second));
        if (!written) {
            tell(err, written.error().message);
            return kExitFindings;
        }
        // The row count comes from lastRowWithText, the same last row a CSV export would stop at.
        const bool told =
            print(out, err,
                  "Wrote " + rowCount(static_cast<std::size_t>(lastRowWithText(table))) + " from " +
                      dir + " into " + xlsx->second + ".\n");
        return told ? kExitOk : kExitFindings;
    }
#endif
    // errno is cleared so that cannotWrite can name the cause of a failed write.
    errno = 0;
    if (!writeRegisterCsv(table, out, args.has("--bom"))) {
        cannotWrite(err, errno);
        return kExitFindings;
    }
    return kExitOk;
}

// check takes no options, so it skips parseArgs: any word starting with '-' (help having been
// handled already), an empty word or a second word is bad usage.
int runCheck(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    if (a.size() > 1 || (a.size() == 1 && (a[0].empty() || a[0][0] == '-'))) {
        return usageError(err, "check needs one DIR", kCheckHelp);
    }
    const std::string dir = a.empty() ? defaultRegister(err) : a[0];
    tell(err, files::recoverInterrupted(pathFromUtf8(dir), dataFileNames()));
    CheckReport report = checkRegisterFolder(pathFromUtf8(dir));
    // Where the register came from, when an update or import recorded it.
    std::string origin;
    // Only a folder whose origin was recorded by an update or import gets this line; otherwise the
    // report starts directly.
    if (auto o = originOf(pathFromUtf8(dir))) origin = "Register: " + describeOrigin(*o) + "\n";
    if (!print(out, err, origin + report.describe())) return kExitFindings;
    // A report that could not be printed gives 1 whatever it found; otherwise report.clean()
    // decides between 0 and 1.
    return report.clean() ? kExitOk : kExitFindings;
}

// Bad usage, a register that cannot be read, or output that cannot be written: not an
// answer to whether the registers differ.
constexpr int kExitDiffTrouble = 2;

// A register folder, or a CSV file read as import reads it.
std::optional<RegisterText> readRegisterSource(const std::string& path, CsvEncoding encoding,
                                               const SourceOptions& options,
                                               const std::string& sheet, std::ostream& err) {
    // A path counts as a folder when it is a directory, or when nothing is at it but
    // files::survivingFolder reports one for it, so a DIR emptied by an interrupted swap is
    // restored below rather than read as a file.
    const std::filesystem::path where = pathFromUtf8(path);
    std::error_code ec;
    const bool folder = std::filesystem::is_directory(where, ec) ||
                        (!std::filesystem::exists(where, ec) && files::survivingFolder(where));
    if (!folder) {
        // Each file gets its own mapper built from the same options, so OLD and NEW are read in
        // the same way.
        PublishedListMapper mapper(options);
        std::optional<ImportResult> imported = readRegisterFile(path, encoding, mapper, sheet, err);
        if (!imported) return std::nullopt;
        return registerText(imported->cells);
    }
    // As in export, recovery runs before loading so the loaded register is whole.
    tell(err, files::recoverInterrupted(where, dataFileNames()));
    DrugTable table;
    auto loaded = loadDrugTable(where, table);
    if (!loaded) {
        tell(err, loaded.error().message);
        return std::nullopt;
    }
    return registerText(table);
}

int runDiff(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    Args args;
    if (auto wrong = parseArgs(a, {"--csv", "--clean", "--cut", "--keep-order"},
                               {"--encoding", "--map", "--sheet"}, args)) {
        return usageError(err, *wrong, kDiffHelp);
    }
    SourceOptions options;
    // A mapping that cannot be read gives 2, which diff uses for every case that is not an answer.
    if (!sourceOptionsOf(args, options, err)) return kExitDiffTrouble;
    CsvEncoding encoding = CsvEncoding::Detect;
    if (!encodingOf(args, encoding)) {
        return usageError(err, "--encoding is utf-8 or windows-1256", kDiffHelp);
    }
    if (args.operands.size() != 2) return usageError(err, "diff needs OLD and NEW", kDiffHelp);
    // OLD is read fully before NEW; if OLD fails, NEW is never read.
    std::optional<RegisterText> before =
        readRegisterSource(args.operands[0], encoding, options, sheetOf(args), err);
    if (!before) return kExitDiffTrouble;
    std::optional<RegisterText> after =
        readRegisterSource(args.operands[1], encoding, options, sheetOf(args), err);
    if (!after) return kExitDiffTrouble;

    // Both sides are compared as RegisterText, whether they came from a folder or from a file.
    const RegisterDiff diff = diffRegisters(*before, *after);
    const std::string report =
        args.has("--csv") ? diffCsv(diff, *before, *after) : describeDiff(diff, *before, *after);
    // The flush here catches a write failure as 2; the final flush in runDataTool would keep a
    // status of 1 as it is.
    errno = 0;
    out << report;
    out.flush();
    if (!out) {
        cannotWrite(err, errno);
        return kExitDiffTrouble;
    }
    // 0 means the same products and cells, 1 that they differ.
    return diff.same() ? kExitOk : kExitFindings;
}

}  // namespace

// Dispatches on the first word. Every status comes either from a command's run or from printing a
// help text, and out is flushed last.
int runDataTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return usageError(err, "no command given", kUsage);
    const std::string& command = args[0];
    // The words after the command, passed to it without the command word.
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
        {"diff", kDiffHelp, runDiff},
    };
    // -1 stays until either a help text is printed or a command has run.
    int status = -1;
    // A leading --help or -h prints the general usage, and the loop below then skips every command
    // because status is set.
    if (isHelp(command)) status = print(out, err, kUsage) ? kExitOk : kExitFindings;
    for (const auto& c : kCommands) {
        // Only the command whose name matches runs; a status already set turns every later entry
        // into a no-op.
        if (status >= 0 || command != c.name) continue;
        // A help word anywhere after the command, even where an option's value stands ("import
        // --map --help"), prints that command's help instead of running it.
        for (const auto& arg : rest) {
            if (isHelp(arg)) {
                status = print(out, err, c.help) ? kExitOk : kExitFindings;
                break;
            }
        }
        if (status < 0) status = c.run(rest, out, err);
    }
    // Still -1 means no command name matched the first word.
    if (status < 0) return usageError(err, "unknown command \"" + command + "\"", kUsage);

    // What is still buffered must arrive too: a full disk or /dev/full fails the command.
    // (A failure before this has been reported by print.)
    if (out) {
        // errno is cleared so that a failed flush reports its own cause.
        errno = 0;
        out.flush();
        if (!out) {
            cannotWrite(err, errno);
            // A late failure turns success into 1, but a status that was already nonzero is kept.
            return status == kExitOk ? kExitFindings : status;
        }
    }
    return status;
}

}  // namespace vadem::data
