/*
 * Checks the CSV reader and writer. parse turns text into records that each carry their fields and
 * the line they start on, or returns ok false with a line, a field and a message. quote writes a
 * field so that parse reads it back unchanged. Each test walks a table of cases and labels every
 * failure with the case's description, so one bad case does not hide the others.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Csv.h"

namespace vadem::data {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Keeps only each record's fields, so a case's expected rows compare as a plain table and line
// numbers are checked on their own.
Rows fieldsOf(const csv::Parsed& p) {
    Rows out;
    for (const auto& r : p.records)
        out.push_back(r.fields);
    return out;
}

TEST(Csv, ReadsWhatRfc4180Allows) {
    struct Case {
        const char* what;
        std::string text;
        Rows rows;
        std::vector<std::size_t> lines;
        // The comma is the default separator; only the semicolon case overrides it, and there
        // "1,5" stays one field.
        char separator = ',';
    };
    const Case cases[] = {
        {"plain", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"semicolons, commas then plain text",
         "a;1,5\n\"x;y\";\"\"\"\"\n",
         {{"a", "1,5"}, {"x;y", "\""}},
         {1, 2},
         ';'},
        {"no final line break", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"CR LF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "a,b\n",
         {{"a", "b"}},
         {1}},
        {"empty fields", ",\n,x,\n", {{"", ""}, {"", "x", ""}}, {1, 2}},
        {"quoted comma and quotes", "\"a,b\",\"say \"\"hi\"\"\"\n", {{"a,b", "say \"hi\""}}, {1}},
        {"line breaks inside quotes count as lines",
         "\"one\ntwo\",x\r\n\"3\r\n4\",y\nz,w\n",
         {{"one\ntwo", "x"}, {"3\r\n4", "y"}, {"z", "w"}},
         {1, 3, 5}},
        {"blanks are kept", " a , b \n", {{" a ", " b "}}, {1}},
        {"blank lines at the end are dropped", "a,b\n\n\r\n\n", {{"a", "b"}}, {1}},
        {"a blank line inside is a record",
         "a,b\n\nc,d\n",
         {{"a", "b"}, {""}, {"c", "d"}},
         {1, 2, 3}},
        {"an empty quoted field", "\"\",x\n", {{"", "x"}}, {1}},
        {"nothing", "", {}, {}},
    };
    // Every case must parse without error; the parser's message is printed if one does not.
    for (const auto& c : cases) {
        csv::Parsed p = csv::parse(c.text, c.separator);
        EXPECT_TRUE(p.ok) << c.what << ": " << p.error.message;
        EXPECT_EQ(fieldsOf(p), c.rows) << c.what;
        std::vector<std::size_t> lines;
        for (const auto& r : p.records)
            lines.push_back(r.line);
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

TEST(Csv, MalformedTextIsPlacedByLineAndField) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t line, field;
        std::string says;
        char separator = ',';
    };
    const Case cases[] = {
        {"unclosed quote, placed where it opens", "a,b\nc,\"d\ne\n", 2, 2, "never closed"},
        {"a comma is text where semicolons separate", "a;\"b\",c\n", 1, 2,
         "after the closing quote", ';'},
        {"quote in an unquoted field", "a,b\nc,d\"e\n", 2, 2, "inside an unquoted field"},
        {"text after the closing quote", "a,\"b\"c\n", 1, 2, "after the closing quote"},
        {"carriage return alone", "a,b\rc,d\n", 1, 0, "carriage return"},
        {"after a multi-line field", "\"x\ny\",z\nq,\"r\"s\n", 3, 2, "after the closing quote"},
    };
    for (const auto& c : cases) {
        csv::Parsed p = csv::parse(c.text, c.separator);
        ASSERT_FALSE(p.ok) << c.what;
        EXPECT_EQ(p.error.line, c.line) << c.what;
        EXPECT_EQ(p.error.field, c.field) << c.what;
        EXPECT_NE(p.error.message.find(c.says), std::string::npos)
            << c.what << ": " << p.error.message;
    }
}

// Only a separator, a quote, CR, LF or a leading or trailing blank makes quote wrap a field. An
// inner quote is doubled, so say "hi" becomes "say ""hi""" inside quotes. An empty field and
// non-ASCII bytes are written as they stand.
TEST(Csv, QuotesOnlyWhereAReaderNeedsIt) {
    struct Case {
        std::string field, written;
    };
    const Case cases[] = {
        {"plain text", "plain text"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        {" lead", "\" lead\""},
        {"trail ", "\"trail \""},
        {"\xD8\xAF\xD9\x84", "\xD8\xAF\xD9\x84"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csv::quote(c.field), c.written);
        // Appending ",end" makes the field one of two, so even an empty field yields a record
        // instead of a blank line that the reader would drop at the end.
        csv::Parsed back = csv::parse(csv::quote(c.field) + ",end\n");
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(back.records.at(0).fields.at(0), c.field);
    }
}

}  // namespace
}  // namespace vadem::data
