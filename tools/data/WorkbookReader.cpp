/*
 * Reads the sheets of an .xlsx workbook, a zip archive of XML parts, as a stream of csv::Record
 * rows, through libzip (behind ZipLibrary) and expat. Workbook::open or fromBytes opens the
 * archive into an Impl, and load() follows the package relationships to the workbook part, its
 * sheet list and date system, the styles' number formats and the shared strings, all kept in that
 * Impl. readRows then streams one sheet's part through a SheetParser, which resolves each cell
 * against the Impl and hands each row with text to the caller's take until the sheet ends or take
 * returns false. Every part passes through the Parser base, which refuses sizes, depths and markup
 * lengths no workbook needs.
 */
#include "data/WorkbookReader.h"

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <utility>

#include "base/Paths.h"
#include "data/ZipLibrary.h"

namespace vadem::data {
namespace {

// Each fread takes at most this many bytes of a part, and expat is fed one such chunk at a time,
// which is also the step at which Parser::feed checks markup length.
constexpr std::size_t kChunk = std::size_t{64} * 1024;
constexpr std::size_t kMaxRow = 1'048'576;  // the last row a sheet can have
constexpr std::size_t kMaxColumn = 16'384;  // XFD

// The local name of an element, as expat gives it with namespaces: "uri|row" -> "row".
std::string_view localName(const XML_Char* name) {
    std::string_view n(name);
    const std::size_t bar = n.rfind('|');
    return bar == std::string_view::npos ? n : n.substr(bar + 1);
}

// Expat hands attributes as a null-terminated array of name, value pairs; this gives the value of
// the first whose local name matches, or null, so "id" also finds a namespaced r:id.
const XML_Char* attribute(const XML_Char** atts, std::string_view name) {
    for (std::size_t i = 0; atts[i]; i += 2) {
        if (localName(atts[i]) == name) return atts[i + 1];
    }
    return nullptr;
}

// The whole text must be an unsigned decimal: null, empty, signed, spaced or trailing text, or a
// value beyond size_t gives nullopt. "12" gives 12; "12a" and "-1" give nullopt.
std::optional<std::size_t> number(const char* text) {
    if (!text) return std::nullopt;
    std::size_t n = 0;
    const std::string_view s(text);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return n;
}

// A text cut at the bytes a record keeps, with its whole size.
struct Text {
    std::string kept;
    std::size_t size = 0;
    // size counts every byte added while kept stops at csv::kKeptFieldBytes, so a record can
    // report a field's full length while holding only its start.
    void add(std::string_view s) {
        size += s.size();
        if (kept.size() < csv::kKeptFieldBytes) {
            kept.append(s.substr(0, csv::kKeptFieldBytes - kept.size()));
        }
    }
    void clear() {
        kept.clear();
        size = 0;
    }
};

// An XML part fed to expat a chunk at a time. Handlers set `error` and stop the parser to
// refuse; `stopped` marks a stop that is not a fault. What no workbook holds is refused before
// it costs: elements nested deeper than kMaxXmlDepth (expat keeps every open one), more than
// kMaxXmlAttributes on one element, and markup (a tag, a comment) longer than kMaxXmlMarkup,
// which expat scans again from its start for every chunk until it ends.
class Parser {
public:
    Parser() : parser_(XML_ParserCreateNS(nullptr, '|')) {
        XML_SetUserData(parser_, this);
        // A workbook's XML has no document type; one could only bring entities in.
        XML_SetStartDoctypeDeclHandler(parser_, [](void* self, const XML_Char*, const XML_Char*,
                                                   const XML_Char*, int) {
            static_cast<Parser*>(self)->refuse("declares a document type, which no workbook does");
        });
        // Whatever has no handler of its own (the XML declaration, comments): where the last
        // piece of the part that expat finished ends.
        XML_SetDefaultHandlerExpand(parser_, [](void* self, const XML_Char*, int) {
            static_cast<Parser*>(self)->finished();
        });
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    virtual ~Parser() { XML_ParserFree(parser_); }

    // Only the first reason is kept; stopping makes the running XML_Parse return an error, which
    // feed turns into false with this reason in place.
    void refuse(std::string why) {
        if (error.empty()) error = std::move(why);
        XML_StopParser(parser_, XML_FALSE);
    }
    // A deliberate stop: feed still returns false, but parse sees stopped with no error and ends
    // the read as a success.
    void stop() {
        stopped = true;
        XML_StopParser(parser_, XML_FALSE);
    }
    // After a chunk parses, fed_ - finished_ is what expat holds without having ended an event,
    // the markup still open at the chunk's end. A tag or comment that never closes grows this gap
    // by up to 64 KiB per chunk until it passes kMaxXmlMarkup.
    bool feed(const char* data, std::size_t size, bool last) {
        fed_ += size;
        if (XML_Parse(parser_, data, static_cast<int>(size), last ? 1 : 0) == XML_STATUS_OK) {
            if (fed_ - finished_ <= kMaxXmlMarkup) return true;
            error = "holds a tag or other markup longer than " +
                    std::to_string(kMaxXmlMarkup >> 20) + " MB, which no workbook does";
            return false;
        }
        if (error.empty() && !stopped) {
            error = std::string("is not well-formed XML (") +
                    XML_ErrorString(XML_GetErrorCode(parser_)) + " at line " +
                    std::to_string(XML_GetCurrentLineNumber(parser_)) + ")";
        }
        return false;
    }

    std::string error;
    bool stopped = false;

protected:
    // Subclasses call this from their constructors; until then only the doctype and default
    // handlers are set, so start, end and text are never reached.
    void handlers() {
        XML_SetElementHandler(
            parser_,
            [](void* self, const XML_Char* name, const XML_Char** atts) {
                auto* parser = static_cast<Parser*>(self);
                parser->finished();
                if (++parser->depth_ > kMaxXmlDepth) {
                    parser->refuse("nests elements more than " + std::to_string(kMaxXmlDepth) +
                                   " deep, which no workbook does");
                    return;
                }
                std::size_t attributes = 0;
                while (atts[2 * attributes])
                    ++attributes;
                if (attributes > kMaxXmlAttributes) {
                    parser->refuse("has an element of more than " +
                                   std::to_string(kMaxXmlAttributes) +
                                   " attributes, which no workbook has");
                    return;
                }
                parser->start(localName(name), atts);
            },
            [](void* self, const XML_Char* name) {
                auto* parser = static_cast<Parser*>(self);
                parser->finished();
                --parser->depth_;
                parser->end(localName(name));
            });
        XML_SetCharacterDataHandler(parser_, [](void* self, const XML_Char* s, int len) {
            auto* parser = static_cast<Parser*>(self);
            parser->finished();
            parser->text(std::string_view(s, static_cast<std::size_t>(len)));
        });
    }
    virtual void start(std::string_view, const XML_Char**) {}
    virtual void end(std::string_view) {}
    virtual void text(std::string_view) {}

private:
    // The current event is over: the part up to its end has been parsed.
    void finished() {
        // The offset just past the current event in the whole part: an event starting at byte 100
        // and 20 bytes long sets finished_ to 120.
        finished_ = static_cast<std::uint64_t>(XML_GetCurrentByteIndex(parser_)) +
                    static_cast<std::uint64_t>(XML_GetCurrentByteCount(parser_));
    }

    XML_Parser parser_;
    std::size_t depth_ = 0;
    std::uint64_t fed_ = 0;       // bytes given to expat
    std::uint64_t finished_ = 0;  // bytes of them parsed to the end of an event
};

// The parts of a workbook this reader needs, found through its relationships.
class RelationshipsParser : public Parser {
public:
    RelationshipsParser() { handlers(); }
    std::map<std::string, std::string> targets;  // id -> target
    std::map<std::string, std::string> byType;   // the type's last word -> target
private:
    // targets[id] overwrites, so the last relationship with an id wins, while emplace keeps the
    // first target of each type. ".../relationships/officeDocument" is keyed "officeDocument"; a
    // type without '/' is keyed whole.
    void start(std::string_view name, const XML_Char** atts) override {
        if (name != "Relationship") return;
        const char* id = attribute(atts, "Id");
        const char* target = attribute(atts, "Target");
        const char* type = attribute(atts, "Type");
        if (!id || !target) return;
        targets[id] = target;
        if (type) {
            std::string_view t(type);
            byType.emplace(std::string(t.substr(t.rfind('/') + 1)), target);
        }
    }
};

class WorkbookParser : public Parser {
public:
    WorkbookParser() { handlers(); }
    struct Sheet {
        std::string name, id;  // id: of the relationship to its part
        bool hidden = false;
    };
    std::vector<Sheet> sheets;
    bool date1904 = false;

private:
    // Attributes match by local name, so "id" here is the sheet's r:id. Any state other than
    // "visible" marks a sheet hidden, an absent state leaves it visible, and sheets past the
    // ten-thousandth are not recorded.
    void start(std::string_view name, const XML_Char** atts) override {
        if (name == "workbookPr") {
            const char* d = attribute(atts, "date1904");
            date1904 = d && (std::string_view(d) == "1" || std::string_view(d) == "true");
        } else if (name == "sheet") {
            const char* n = attribute(atts, "name");
            const char* id = attribute(atts, "id");
            const char* state = attribute(atts, "state");  // "hidden", "veryHidden"
            if (n && id && sheets.size() < 10'000) {
                sheets.push_back({n, id, state && std::string_view(state) != "visible"});
            }
        }
    }
};

// The number format of each cell style (cellXfs), by its code.
class StylesParser : public Parser {
public:
    StylesParser() { handlers(); }
    std::map<std::size_t, std::string> custom;  // numFmtId -> code
    std::vector<std::size_t> styleFormat;       // style index -> numFmtId

private:
    // Only xf elements inside cellXfs are counted, since a cell's s attribute indexes that list;
    // an xf without numFmtId takes 0. Codes past 10,000 and styles past 100,000 are not kept, and
    // a cell whose style has no entry then gets an empty code.
    void start(std::string_view name, const XML_Char** atts) override {
        if (name == "numFmt") {
            const auto id = number(attribute(atts, "numFmtId"));
            const char* code = attribute(atts, "formatCode");
            // Read again for every cell of its style: a longer one would cost each of them.
            if (code && std::string_view(code).size() > kMaxNumberFormatBytes) {
                refuse("has a number format of more than " + std::to_string(kMaxNumberFormatBytes) +
                       " bytes, which no spreadsheet writes");
                return;
            }
            if (id && code && custom.size() < 10'000) custom[*id] = code;
        } else if (name == "cellXfs") {
            inCellXfs_ = true;
        } else if (name == "xf" && inCellXfs_ && styleFormat.size() < 100'000) {
            styleFormat.push_back(number(attribute(atts, "numFmtId")).value_or(0));
        }
    }
    void end(std::string_view name) override {
        if (name == "cellXfs") inCellXfs_ = false;
    }
    bool inCellXfs_ = false;
};

// Shared strings: each <si> is its <t> texts, those of phonetic runs (<rPh>) left out.
class SharedStringsParser : public Parser {
public:
    SharedStringsParser() { handlers(); }
    std::vector<Text> strings;

private:
    // Every <t> within one <si> adds to the same Text, so the runs of a rich text join into one
    // string, while phonetic_ counts open <rPh> so their texts are skipped. Refusal comes at the
    // item after kMaxSharedStrings.
    void start(std::string_view name, const XML_Char**) override {
        if (name == "si") {
            if (strings.size() == kMaxSharedStrings) {
                refuse("holds more than " + std::to_string(kMaxSharedStrings) +
                       " texts, more than a register's sheet can use");
                return;
            }
            strings.emplace_back();
            inItem_ = true;
        } else if (name == "rPh") {
            ++phonetic_;
        } else if (name == "t" && inItem_ && phonetic_ == 0) {
            inText_ = true;
        }
    }
    void end(std::string_view name) override {
        if (name == "si") inItem_ = false;
        if (name == "rPh" && phonetic_ > 0) --phonetic_;
        if (name == "t") inText_ = false;
    }
    void text(std::string_view s) override {
        if (inText_) strings.back().add(s);
    }
    bool inItem_ = false, inText_ = false;
    int phonetic_ = 0;
};

// "C12" -> column 2 (from 0); nullopt for anything else.
std::optional<std::size_t> columnOf(const char* ref) {
    if (!ref) return std::nullopt;
    std::size_t col = 0, letters = 0;
    const char* p = ref;
    for (; *p >= 'A' && *p <= 'Z'; ++p) {
        if (++letters > 3) return std::nullopt;
        col = col * 26 + static_cast<std::size_t>(*p - 'A' + 1);
    }
    if (letters == 0 || col > kMaxColumn) return std::nullopt;
    return col - 1;
}

// A target starting with '/' is taken from the archive's root, any other from base; empty parts
// and "." drop out and ".." removes the part before it, never rising above the root: ("xl/",
// "../media/a.png") gives "media/a.png".
std::string pathJoin(const std::string& base, const std::string& target) {
    std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : base + target;
    // Resolve "." and "..", which relationships may use.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, slash - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string out;
    for (const auto& p : parts)
        out += (out.empty() ? "" : "/") + p;
    return out;
}

}  // namespace

// The state load() fills and SheetParser reads: names, hidden and sheetParts run in parallel, one
// entry per sheet in workbook order, with an empty part when no relationship names it; styleCode
// is indexed by a cell's style number and shared by a cell's shared-string index.
struct Workbook::Impl {
    // z is borrowed; zip belongs to the Impl and is discarded when it is destroyed.
    const ZipLibrary* z = nullptr;
    zip_t* zip = nullptr;
    std::vector<std::string> names;
    std::vector<bool> hidden;
    std::vector<std::string> sheetParts;
    bool date1904 = false;
    std::vector<std::string> styleCode;  // style index -> format code
    std::vector<Text> shared;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    Impl(Impl&&) = delete;
    Impl& operator=(Impl&&) = delete;
    ~Impl() {
        if (zip) z->discard(zip);  // opened read-only: nothing to write back
    }

    // Streams the part `name` through `parser`; false with `why` set when it cannot.
    bool parse(const std::string& name, Parser& parser, std::uint64_t limit, std::string& why,
               bool* missing = nullptr) {
        // Reads the part in kChunk pieces, refusing it once its total passes limit; the final read
        // of 0 bytes is fed as the last piece so expat can end the document. missing is set only
        // when the part is absent, so a caller can pass over an optional part.
        zip_file_t* file = z->fopen(zip, name.c_str(), 0);
        if (!file) {
            if (missing) *missing = true;
            why = "holds no part " + name;
            return false;
        }
        std::vector<char> buffer(kChunk);
        std::uint64_t total = 0;
        bool ok = true;
        while (ok) {
            const zip_int64_t n = z->fread(file, buffer.data(), buffer.size());
            if (n < 0) {
                why =
                    "cannot read its part " + name + ": " + z->errorStrerror(z->fileGetError(file));
                ok = false;
                break;
            }
            total += static_cast<std::uint64_t>(n);
            if (total > limit) {
                why = "has a part " + name + " larger than " + std::to_string(limit >> 20) +
                      " MB, more than a register's workbook holds";
                ok = false;
                break;
            }
            if (!parser.feed(buffer.data(), static_cast<std::size_t>(n), n == 0)) {
                // A parser stopped without an error is take having asked to stop, so ok stays
                // true.
                if (!parser.stopped || !parser.error.empty()) {
                    why = "has a part " + name + " that " + parser.error;
                    ok = false;
                }
                break;
            }
            if (n == 0) break;
        }
        z->fclose(file);
        return ok;
    }

    // Order of reading: the root relationships name the workbook part (xl/workbook.xml when they
    // are absent or name none), then its own relationships, sheets, styles and shared strings. An
    // absent relationships, styles or shared strings part leaves its table empty; any other
    // failure refuses the workbook.
    Result<void> load() {
        std::string why;
        std::string workbookPart = "xl/workbook.xml";
        RelationshipsParser root;
        bool missing = false;
        if (parse("_rels/.rels", root, kMaxWorkbookPartBytes, why, &missing)) {
            if (auto it = root.byType.find("officeDocument"); it != root.byType.end()) {
                workbookPart = pathJoin("", it->second);
            }
        } else if (!missing) {
            return fail(why);
        }
        WorkbookParser book;
        if (!parse(workbookPart, book, kMaxWorkbookPartBytes, why)) return fail(why);
        date1904 = book.date1904;
        // For "xl/workbook.xml" the folder is "xl/" and relsPart "xl/_rels/workbook.xml.rels"; a
        // part at the root has an empty folder.
        const std::size_t slash = workbookPart.rfind('/');
        const std::string folder =
            slash == std::string::npos ? std::string() : workbookPart.substr(0, slash + 1);
        const std::string relsPart =
            folder + "_rels/" + workbookPart.substr(folder.size()) + ".rels";
        RelationshipsParser rels;
        missing = false;
        if (!parse(relsPart, rels, kMaxWorkbookPartBytes, why, &missing) && !missing) {
            return fail(why);
        }
        // A sheet whose id has no relationship is kept with an empty part, refused by readRows
        // only when that sheet is asked for.
        for (const auto& sheet : book.sheets) {
            auto it = rels.targets.find(sheet.id);
            names.push_back(sheet.name);
            hidden.push_back(sheet.hidden);
            sheetParts.push_back(it == rels.targets.end() ? std::string()
                                                          : pathJoin(folder, it->second));
        }
        if (names.empty()) return fail("has no sheet");

        StylesParser styles;
        const auto stylesTarget = rels.byType.find("styles");
        const std::string stylesPart = stylesTarget == rels.byType.end()
                                           ? folder + "styles.xml"
                                           : pathJoin(folder, stylesTarget->second);
        missing = false;
        if (!parse(stylesPart, styles, kMaxWorkbookPartBytes, why, &missing) && !missing) {
            return fail(why);
        }
        // Each cellXfs entry becomes its format code: the custom code for its id when the styles
        // define one, else builtinFormat's, the id capped at 1000 before the int conversion.
        for (std::size_t id : styles.styleFormat) {
            auto it = styles.custom.find(id);
            styleCode.emplace_back(
                it != styles.custom.end()
                    ? std::string_view(it->second)
                    : builtinFormat(static_cast<int>(std::min<std::size_t>(id, 1000))));
        }

        SharedStringsParser strings;
        const auto sharedTarget = rels.byType.find("sharedStrings");
        const std::string sharedPart = sharedTarget == rels.byType.end()
                                           ? folder + "sharedStrings.xml"
                                           : pathJoin(folder, sharedTarget->second);
        missing = false;
        if (!parse(sharedPart, strings, kMaxWorkbookPartBytes, why, &missing) && !missing) {
            return fail(why);
        }
        shared = std::move(strings.strings);
        return {};
    }
};

namespace {

// A sheet's rows, a record at a time.
class SheetParser : public Parser {
public:
    // take is held by reference, so the caller's function must outlive the parser, as it does
    // within readRows.
    SheetParser(const Workbook::Impl& book, const std::function<bool(const csv::Record&)>& take)
        : book_(book), take_(take) {
        handlers();
    }

private:
    void start(std::string_view name, const XML_Char** atts) override {
        if (name == "sheetData") {
            inData_ = true;
        } else if (!inData_) {
            return;
        } else if (name == "row") {
            // A row without r is the next expected one; nextRow_ is one past the last row ended,
            // so a repeated or earlier number is refused, as are 0 and numbers past kMaxRow.
            const auto r = number(attribute(atts, "r"));
            const std::size_t row = r ? *r : nextRow_;
            if (row < nextRow_ || row == 0 || row > kMaxRow) {
                refuse("has a row numbered " + std::to_string(row) + " after row " +
                       std::to_string(nextRow_ - 1));
                return;
            }
            nextRow_ = row;
            rowOpen_ = true;
            nextColumn_ = 0;
            rec_.fields.clear();
            rec_.sizes.clear();
            lastText_ = 0;
            rec_.line = row;
        } else if (name == "c" && rowOpen_) {
            const char* ref = attribute(atts, "r");
            // A cell without r takes the next column; one at or before the previous cell's column
            // is refused.
            const auto col = ref ? columnOf(ref) : std::optional<std::size_t>(nextColumn_);
            if (!col || *col < nextColumn_) {
                refuse("has a cell " + std::string(ref ? ref : "") + " out of order in row " +
                       std::to_string(rec_.line));
                return;
            }
            column_ = *col;
            nextColumn_ = column_ + 1;
            const char* t = attribute(atts, "t");
            type_ = t ? t : "n";
            style_ = number(attribute(atts, "s")).value_or(0);
            value_.clear();
            inCell_ = true;
        } else if ((inCell_ && name == "v") || (inInline_ && name == "t" && phonetic_ == 0)) {
            // A cell's value, or the text of an inline string (not its phonetic reading).
            inValue_ = true;
        } else if (inCell_ && name == "is") {
            inInline_ = true;
        } else if (inInline_ && name == "rPh") {
            ++phonetic_;
        }
    }

    void end(std::string_view name) override {
        if (name == "v" || name == "t") {
            inValue_ = false;
        } else if (name == "rPh") {
            if (phonetic_ > 0) --phonetic_;
        } else if (name == "is") {
            inInline_ = false;
        } else if (name == "c" && inCell_) {
            inCell_ = false;
            cell();
        } else if (name == "row" && rowOpen_) {
            rowOpen_ = false;
            emitRow();
        } else if (name == "sheetData") {
            inData_ = false;
        }
    }

    void text(std::string_view s) override {
        if (inValue_) value_.add(s);
    }

    void cell() {
        Text shown;
        // What the cell shows: a shared string by an index that must exist; a boolean as TRUE for
        // "1" and FALSE for any other non-empty value; a number formatted by its style's code and
        // date system; any other type as its text stands.
        if (type_ == "s") {
            const auto index = number(value_.kept.c_str());
            if (!index || *index >= book_.shared.size()) {
                refuse("has a cell in row " + std::to_string(rec_.line) +
                       " that refers to a shared text the workbook does not have");
                return;
            }
            shown = book_.shared[*index];
        } else if (type_ == "b") {
            shown.add(value_.kept == "1" ? "TRUE" : value_.kept.empty() ? "" : "FALSE");
        } else if (type_ == "n" && !value_.kept.empty()) {
            const std::string& code =
                style_ < book_.styleCode.size() ? book_.styleCode[style_] : std::string();
            shown.add(formatNumber(value_.kept, code, book_.date1904));
        } else {
            shown = value_;  // inline text, a formula's text, an error, an ISO date
        }
        // A cell that shows nothing counts as absent and does not move lastText_. A cell at or
        // past column kKeptFields still moves lastText_, so the row's field count covers it,
        // though its text is not kept.
        if (shown.size == 0) return;
        if (column_ < csv::kKeptFields) {
            while (rec_.fields.size() <= column_) {
                rec_.fields.emplace_back();
                rec_.sizes.push_back(0);
            }
            rec_.fields[column_] = std::move(shown.kept);
            rec_.sizes[column_] = shown.size;
        }
        lastText_ = column_ + 1;
    }

    void emitRow() {
        ++nextRow_;
        // A row without text (or one the sheet leaves out) before the header is passed
        // over; after it, it is an empty row when a row with text follows, and nothing at
        // the end: a sheet has no lines to count, and a register may have empty rows.
        if (lastText_ == 0) return;
        // Once the header has set width_, each row missing between the last record and this one
        // becomes an empty record of the header's width: header on row 1 and text on rows 2 and 5
        // give records 1, 2, 3, 4 and 5, the middle two empty.
        if (width_ != 0) {
            for (std::size_t line = lastEmitted_ + 1; line < rec_.line; ++line) {
                csv::Record empty;
                empty.fields.assign(std::min(width_, csv::kKeptFields), std::string());
                empty.sizes.assign(empty.fields.size(), 0);
                empty.fieldCount = width_;
                empty.line = line;
                if (!take_(empty)) {
                    stop();
                    return;
                }
            }
        }
        lastEmitted_ = rec_.line;
        // The first row with text is the header and fixes width_; later rows report the larger of
        // that width and their own last text column, their fields padded or cut to at most
        // kKeptFields.
        if (width_ == 0) width_ = lastText_;  // the header
        rec_.fieldCount = std::max(width_, lastText_);
        const std::size_t kept = std::min(rec_.fieldCount, csv::kKeptFields);
        rec_.fields.resize(kept);
        rec_.sizes.resize(kept, 0);
        // take returning false stops the parse without an error, so readRows still succeeds.
        if (!take_(rec_)) stop();
    }

    const Workbook::Impl& book_;
    const std::function<bool(const csv::Record&)>& take_;
    csv::Record rec_;
    bool inData_ = false, rowOpen_ = false, inCell_ = false, inValue_ = false, inInline_ = false;
    int phonetic_ = 0;
    std::size_t nextRow_ = 1, nextColumn_ = 0, column_ = 0, lastText_ = 0, width_ = 0;
    std::size_t lastEmitted_ = 0;
    std::string type_;
    std::size_t style_ = 0;
    Text value_;
};

// Opens the archive and wraps it in a new Impl the caller must own; on failure the source is freed
// here. zipStart tells a file that begins as a zip but lacks its list of parts from one that is no
// zip at all.
Result<Workbook::Impl*> openZip(const ZipLibrary& z, zip_source_t* source, const std::string& what,
                                bool zipStart) {
    zip_error_t error;
    z.errorInit(&error);
    zip_t* zip = z.openFromSource(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip) {
        const int code = z.errorCodeZip(&error);
        std::string why = code == ZIP_ER_NOZIP && zipStart
                              ? "is damaged: it starts as a workbook (a zip archive) but its end, "
                                "the list of its parts, is missing; the file may be cut short"
                          : code == ZIP_ER_NOZIP
                              ? "is not a workbook (no zip archive)"
                              : std::string("is not a workbook that can be read (") +
                                    z.errorStrerror(&error) + ")";
        z.errorFini(&error);
        z.sourceFree(source);
        return fail(what + " " + why);
    }
    z.errorFini(&error);
    auto* impl = new Workbook::Impl;
    impl->z = &z;
    impl->zip = zip;
    return impl;
}

}  // namespace

Workbook::Workbook(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

Result<Workbook> Workbook::open(const std::filesystem::path& file) {
    const std::string name = pathToUtf8(file);
    // A FIFO or a device would be waited on, or read without end.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return fail("cannot read " + name + ": " +
                    (std::filesystem::exists(file, ec) ? "not a regular file" : "no such file"));
    }
    std::string missing;
    const ZipLibrary* z = zipLibrary(missing);
    if (!z) return fail("cannot read " + name + ": " + missing);
    zip_error_t error;
    z->errorInit(&error);
    zip_source_t* source = z->sourceFileCreate(file.string().c_str(), 0, -1, &error);
    if (!source) {
        const std::string why = z->errorStrerror(&error);
        z->errorFini(&error);
        return fail("cannot read " + name + ": " + why);
    }
    z->errorFini(&error);
    // A failed or short read leaves head zeroed, which counts as not a zip start.
    std::ifstream in(file, std::ios::binary);
    char head[4] = {};
    in.read(head, sizeof head);
    auto opened = openZip(*z, source, name, looksLikeZip(std::string_view(head, 4)));
    if (!opened) return opened.error();
    std::unique_ptr<Impl> impl(*opened);
    if (auto loaded = impl->load(); !loaded) return fail(name + " " + loaded.error().message);
    return Workbook(std::move(impl));
}

Result<Workbook> Workbook::fromBytes(std::string_view bytes) {
    std::string missing;
    const ZipLibrary* z = zipLibrary(missing);
    if (!z) return fail("the workbook cannot be read: " + missing);
    zip_error_t error;
    z->errorInit(&error);
    zip_source_t* source = z->sourceBufferCreate(bytes.data(), bytes.size(), 0, &error);
    z->errorFini(&error);
    if (!source) return fail("the workbook cannot be read");
    auto opened = openZip(*z, source, "the workbook", looksLikeZip(bytes));
    if (!opened) return opened.error();
    std::unique_ptr<Impl> impl(*opened);
    if (auto loaded = impl->load(); !loaded) return fail("the workbook " + loaded.error().message);
    return Workbook(std::move(impl));
}

const std::vector<std::string>& Workbook::sheetNames() const {
    return impl_->names;
}

bool Workbook::hidden(const std::string& sheet) const {
    for (std::size_t i = 0; i < impl_->names.size(); ++i) {
        if (impl_->names[i] == sheet) return impl_->hidden[i];
    }
    return false;
}

// When every sheet is hidden the first is returned; load refuses a workbook without sheets, so
// names is never empty here.
const std::string& Workbook::firstVisibleSheet() const {
    for (std::size_t i = 0; i < impl_->names.size(); ++i) {
        if (!impl_->hidden[i]) return impl_->names[i];
    }
    return impl_->names.front();
}

// An empty name reads the first visible sheet, so the not-found case arises only for a named one;
// the read also succeeds when take stops it early.
Result<void> Workbook::readRows(const std::string& sheet,
                                const std::function<bool(const csv::Record&)>& take) {
    const std::string& wanted = sheet.empty() ? firstVisibleSheet() : sheet;
    auto it = std::find(impl_->names.begin(), impl_->names.end(), wanted);
    if (it == impl_->names.end()) {
        std::string listed;
        for (const auto& n : impl_->names)
            listed += (listed.empty() ? "\"" : ", \"") + n + "\"";
        return fail("has no sheet \"" + sheet + "\"; its sheets are " + listed);
    }
    const auto index = static_cast<std::size_t>(it - impl_->names.begin());
    const std::string& part = impl_->sheetParts[index];
    if (part.empty()) {
        return fail("names a sheet \"" + impl_->names[index] + "\" that it does not hold");
    }
    SheetParser parser(*impl_, take);
    std::string why;
    bool missing = false;
    if (!impl_->parse(part, parser, kMaxSheetBytes, why, &missing)) {
        if (missing) {
            return fail("names a sheet \"" + impl_->names[index] + "\" that it does not hold (" +
                        why + ")");
        }
        return fail(why);
    }
    return {};
}

// The four bytes that open a zip's local file header; fewer than four bytes never match.
bool looksLikeZip(std::string_view firstBytes) {
    return firstBytes.substr(0, 4) == std::string_view("PK\x03\x04", 4);
}

}  // namespace vadem::data
