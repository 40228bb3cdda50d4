/*
 * Checks CsvField, which quotes a field holding a comma, quote or line break and doubles its
 * quotes. For text taken from a device it also puts an apostrophe before a leading character that
 * a spreadsheet would run as a formula. A second test writes a list of texts through CsvField into
 * a file, reads it back with ReadCsv and strips the guard with UnguardedSpreadsheetText, expecting
 * every text unchanged.
 */
#include "core/files/csvfield.h"
#include "core/files/csvreader.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// deviceText says whether the text came from a device, and only then is the spreadsheet guard
// applied, as own_text_not_guarded shows.
struct TFieldCase
{
    const char *name;
    const char *text;
    bool deviceText;
    const char *field;
};

class CsvFieldTest : public testing::TestWithParam<TFieldCase>
{
};

} // namespace

TEST_P(CsvFieldTest, Quotes)
{
    const TFieldCase &c = GetParam();
    EXPECT_EQ(CsvField(QString::fromUtf8(c.text), c.deviceText), QString::fromUtf8(c.field));
}

// In formula_after_carriage_return the guard comes first and the carriage return then forces
// quotes. In formula_quoted the guard sits inside the quotes and the inner quotes are doubled.
INSTANTIATE_TEST_SUITE_P(
    CsvField, CsvFieldTest,
    testing::Values(TFieldCase{"ok_plain", "Front door", true, "Front door"},
                    TFieldCase{"ok_empty", "", true, ""},
                    TFieldCase{"ok_utf8", "Tür Süd", true, "Tür Süd"},
                    TFieldCase{"quoted_comma", "Hall, east", true, "\"Hall, east\""},
                    TFieldCase{"quoted_quote", "5\" screen", true, "\"5\"\" screen\""},
                    TFieldCase{"quoted_line_feed", "a\nb", true, "\"a\nb\""},
                    TFieldCase{"quoted_carriage_return", "a\rb", true, "\"a\rb\""},
                    TFieldCase{"formula_equals", "=1+2", true, "'=1+2"},
                    TFieldCase{"formula_plus", "+1", true, "'+1"},
                    TFieldCase{"formula_minus", "-1", true, "'-1"},
                    TFieldCase{"formula_at", "@SUM(A1)", true, "'@SUM(A1)"},
                    TFieldCase{"formula_quoted", "=HYPERLINK(\"x\",1)", true,
                               "\"'=HYPERLINK(\"\"x\"\",1)\""},
                    TFieldCase{"formula_inside_is_text", "a=1", true, "a=1"},
                    // A spreadsheet also runs a formula after a leading tab or carriage return.
                    TFieldCase{"formula_after_tab", "\t=1+2", true, "'\t=1+2"},
                    TFieldCase{"formula_after_carriage_return", "\r=1+2", true, "\"'\r=1+2\""},
                    // The guard's own mark is guarded too, or it would be taken off on reading.
                    TFieldCase{"apostrophe_guarded", "'=1 left", true, "''=1 left"},
                    TFieldCase{"apostrophe_alone_guarded", "'", true, "''"},
                    TFieldCase{"own_text_not_guarded", "-1", false, "-1"}),
    [](const testing::TestParamInfo<TFieldCase> &param) { return std::string(param.param.name); });

// What a device calls itself comes back exactly through a written and read file, however it
// starts: the guard is taken off by the same rule that put it on.
TEST(CsvField, SpreadsheetGuardReadsBackExactly)
{
    const QStringList texts = {u"=1 left"_s, u"'=1 left"_s, u"''=1"_s,     u"'plain"_s,
                               u"'"_s,       u"''"_s,       u"-4.0.2"_s,   u"\t=1"_s,
                               u"\r=1"_s,    u"'\t"_s,      u"a, \"b\""_s, u"plain"_s,
                               u""_s,        u"@x"_s,       u"+"_s,        u"it's"_s};
    // The header row takes record 0, so text i lands in record i + 1, with its index in the second
    // field showing which one it is.
    QString file = u"name,n\r\n"_s;
    for (qsizetype i = 0; i < texts.size(); ++i)
        file += CsvField(texts[i], true) + u',' + QString::number(i) + u"\r\n"_s;
    const TCsvTable table = ReadCsv(file.toUtf8());
    ASSERT_FALSE(table.Error) << table.Error->Message.toStdString();
    ASSERT_EQ(table.Records.size(), texts.size() + 1);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(UnguardedSpreadsheetText(table.Records[i + 1].Fields[0]), texts[i])
            << texts[i].toStdString();
        // Guarding and then unguarding directly, without the file, must also give the text back.
        EXPECT_EQ(UnguardedSpreadsheetText(GuardedSpreadsheetText(texts[i])), texts[i]);
    }
}
