/*
 * Checks ReadCsv on whole texts: line ends, a leading byte-order mark, quoting, blank lines, the
 * delimiter picked from the header, and the line each record and value starts on. Accepted texts
 * are compared through Shown, which prints every record with its line and its fields. Refused
 * texts must give no records and an error carrying line, column and message, which FormatCsvError
 * prints as file:line:column: message.
 */
#include "core/files/csvreader.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The records as "LINE:[field|field]" joined by spaces, so that a table row shows them whole.
std::string Shown(const TCsvTable &table)
{
    QStringList records;
    for (const TCsvRecord &record : table.Records)
        records << u"%1:[%2]"_s.arg(record.Line()).arg(record.Fields.join(u'|'));
    return records.join(u' ').toStdString();
}

struct TReadCase
{
    const char *name;
    const char *text;
    const char *records;
    char delimiter;
};

class CsvRead : public testing::TestWithParam<TReadCase>
{
};

struct TRefusedCase
{
    const char *name;
    const char *text;
    int line;
    int column;
    const char *message;
};

class CsvRefused : public testing::TestWithParam<TRefusedCase>
{
};

} // namespace

TEST_P(CsvRead, Records)
{
    const TReadCase &c = GetParam();
    const TCsvTable table = ReadCsv(c.text);
    ASSERT_FALSE(table.Error) << table.Error->Message.toStdString();
    EXPECT_EQ(Shown(table), c.records);
    EXPECT_EQ(table.Delimiter, QChar(char16_t(c.delimiter)));
}

INSTANTIATE_TEST_SUITE_P(
    CsvReader, CsvRead,
    testing::Values(
        TReadCase{"ok_lf", "a,b\n1,2\n", "1:[a|b] 2:[1|2]", ','},
        TReadCase{"ok_crlf", "a,b\r\n1,2\r\n", "1:[a|b] 2:[1|2]", ','},
        TReadCase{"ok_lone_cr", "a,b\r1,2\r3,4", "1:[a|b] 2:[1|2] 3:[3|4]", ','},
        TReadCase{"ok_mixed_line_ends", "a\r\n1\n2\r3\r\n", "1:[a] 2:[1] 3:[2] 4:[3]", ','},
        TReadCase{"ok_bom_skipped",
                  "\xEF\xBB\xBF"
                  "a,b\n1,2",
                  "1:[a|b] 2:[1|2]", ','},
        TReadCase{"ok_utf8", "name\nT\xC3\xBCr \xE2\x82\xAC \xF0\x9F\x93\xB7\n",
                  "1:[name] 2:[Tür € 📷]", ','},
        TReadCase{"ok_empty_file", "", "", ','}, TReadCase{"ok_bom_only", "\xEF\xBB\xBF", "", ','},
        TReadCase{"ok_empty_fields", "a,b,c\n,,x\nx,,\n", "1:[a|b|c] 2:[||x] 3:[x||]", ','},
        TReadCase{"ok_quoted_delimiter_and_quotes", "a,b\n\"x,y\",\"say \"\"hi\"\"\"\n",
                  "1:[a|b] 2:[x,y|say \"hi\"]", ','},
        TReadCase{"ok_quoted_empty_is_a_record", "a\n\"\"\n", "1:[a] 2:[]", ','},
        // Line breaks inside quotes are kept as written and counted as lines.
        TReadCase{"ok_quoted_line_breaks_counted", "a,b\n\"1\r\n2\",\"3\r4\"\n5,6\n",
                  "1:[a|b] 2:[1\r\n2|3\r4] 5:[5|6]", ','},
        TReadCase{"ok_blank_lines_skipped", "\n\r\na,b\n\n\r\r\n1,2\n\n", "3:[a|b] 7:[1|2]", ','},
        TReadCase{"ok_row_of_delimiters_skipped", "a,b\n,\n1,2\n;;\n", "1:[a|b] 3:[1|2] 4:[;;]",
                  ','},
        TReadCase{"ok_semicolon_from_header", "a;b\n1,5;2\n", "1:[a|b] 2:[1,5|2]", ';'},
        TReadCase{"ok_first_delimiter_of_header_wins", "a,b;c\n1;2,3\n", "1:[a|b;c] 2:[1;2|3]",
                  ','},
        TReadCase{"ok_quoted_comma_in_header_decides_nothing", "\"a,b\";c\n1;2\n",
                  "1:[a,b|c] 2:[1|2]", ';'},
        TReadCase{"ok_delimiter_row_before_header_decides_nothing", ",,\na;b\n1;2\n",
                  "2:[a|b] 3:[1|2]", ';'},
        TReadCase{"ok_single_column", "mac\n1;2\n", "1:[mac] 2:[1;2]", ','}),
    [](const testing::TestParamInfo<TReadCase> &param) { return std::string(param.param.name); });

// The column counts fields, not characters: a fault in the second field of a line is column 2,
// wherever it sits in the text.
TEST_P(CsvRefused, AtItsLineAndColumn)
{
    const TRefusedCase &c = GetParam();
    const TCsvTable table = ReadCsv(QByteArrayView(c.text));
    ASSERT_TRUE(table.Error) << Shown(table);
    EXPECT_TRUE(table.Records.isEmpty());
    EXPECT_EQ(table.Error->Line, c.line);
    EXPECT_EQ(table.Error->Column, c.column);
    EXPECT_EQ(table.Error->Message, QString::fromUtf8(c.message));
    EXPECT_EQ(FormatCsvError(u"list.csv"_s, *table.Error),
              u"list.csv:%1:%2: %3"_s.arg(c.line).arg(c.column).arg(QString::fromUtf8(c.message)));
}

INSTANTIATE_TEST_SUITE_P(
    CsvReader, CsvRefused,
    testing::Values(
        TRefusedCase{"error_text_after_closing_quote", "a,b\n1,\"2\"x\n", 2, 2,
                     "text after the closing quote of a field"},
        TRefusedCase{"error_space_after_closing_quote", "a,b\n\"1\" ,2\n", 2, 1,
                     "text after the closing quote of a field"},
        TRefusedCase{"error_text_after_quote_on_a_later_line", "a,b\n1,\"2\r\n3\"x\n", 3, 2,
                     "text after the closing quote of a field"},
        TRefusedCase{"error_quote_inside_unquoted_field", "a,b\n1,2\"3\n", 2, 2,
                     "a quote inside a field that is not quoted"},
        TRefusedCase{"error_quote_inside_unquoted_field_semicolon", "a;b;c\n1;2;x\"\n", 2, 3,
                     "a quote inside a field that is not quoted"},
        TRefusedCase{"error_quote_not_closed", "a,b\n1,\"2\n3\n4\n", 2, 2,
                     "a quoted field is not closed"},
        TRefusedCase{"error_not_utf8", "a,b\n1,2\xFF\n", 2, 2, "the text is not UTF-8"},
        TRefusedCase{"error_not_utf8_latin1", "name\nT\xFCr\n", 2, 1, "the text is not UTF-8"},
        TRefusedCase{"error_overlong_utf8", "a,b\n\xC0\xAF,2\n", 2, 1, "the text is not UTF-8"},
        TRefusedCase{"error_surrogate_utf8", "a\n\xED\xA0\x80\n", 2, 1, "the text is not UTF-8"},
        TRefusedCase{"error_utf8_cut_at_end", "a,b\n1,\xE2\x82", 2, 2, "the text is not UTF-8"},
        TRefusedCase{"error_not_utf8_inside_quotes_after_break", "a\n\"x\r\ny\xFF\"\n", 3, 1,
                     "the text is not UTF-8"}),
    [](const testing::TestParamInfo<TRefusedCase> &param) {
        return std::string(param.param.name);
    });

// A value is reported where it starts, even after a field that runs over several lines.
TEST(CsvReader, FieldsKnowTheirLines)
{
    const TCsvTable table = ReadCsv("a,b,c\n\"1\n\n\",2,\"3\r\n\"\n4,5,6\n");
    ASSERT_FALSE(table.Error);
    ASSERT_EQ(table.Records.size(), 3);
    EXPECT_EQ(table.Records[1].Lines, (QList<int>{2, 4, 4}));
    EXPECT_EQ(table.Records[2].Lines, (QList<int>{6, 6, 6}));
}
