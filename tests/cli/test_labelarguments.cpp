// The label verb's command line: the device address, --pdf and --log, and what it refuses.
#include "cli/cliarguments.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One parser case: an empty error means the line must parse, and pdf and log are then the expected
// PdfFile and LogFile, log being nullopt when --log is absent and an empty QString when it is
// given empty.
struct LabelCase
{
    const char *name;
    QStringList args;
    const char *error; // the start of the error text; empty: valid
    const char *pdf;
    std::optional<QString> log;
};

void PrintTo(const LabelCase &c, std::ostream *os)
{
    *os << c.name;
}

class LabelArguments : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P(LabelArguments, Parse)
{
    const LabelCase &c = GetParam();
    // Program name and verb go in front, as they would stand in argv.
    const CliArguments args =
        ParseCliArguments(QStringList{u"marivolen-cli"_s, u"label"_s} + c.args);
    // For a case with an error text, only the error is checked, not the parsed fields.
    if (*c.error) {
        EXPECT_TRUE(args.Error.startsWith(QString::fromUtf8(c.error))) << args.Error.toStdString();
        return;
    }
    ASSERT_TRUE(args.IsValid()) << args.Error.toStdString();
    EXPECT_EQ(args.Verb, CliVerb::Label);
    // Every valid row uses the one address 10.77.4.1.
    EXPECT_EQ(args.IP, u"10.77.4.1"_s);
    EXPECT_EQ(args.PdfFile, QString::fromUtf8(c.pdf));
    EXPECT_EQ(args.LogFile, c.log);
}

// Both the "--pdf value" and "--log=value" forms are taken, and the file name a b.pdf keeps its
// space.
INSTANTIATE_TEST_SUITE_P(
    Table, LabelArguments,
    ::testing::Values(
        LabelCase{"ok_printer_and_setting", {u"10.77.4.1"_s}, "", "", std::nullopt},
        LabelCase{"ok_pdf_and_log",
                  {u"10.77.4.1"_s, u"--pdf"_s, u"a b.pdf"_s, u"--log=/tmp/macs.txt"_s},
                  "",
                  "a b.pdf",
                  u"/tmp/macs.txt"_s},
        // An empty --log is taken, and fails as an unset log does when it is written.
        LabelCase{"ok_empty_log", {u"10.77.4.1"_s, u"--log="_s}, "", "", QString()},
        LabelCase{"error_no_address", {}, "label needs the device's IP address", "", {}},
        LabelCase{"error_bad_address", {u"10.77.4.256"_s}, "device address: ", "", {}},
        LabelCase{"error_two_addresses",
                  {u"10.77.4.1"_s, u"10.77.4.2"_s},
                  "unexpected argument \"10.77.4.2\"",
                  "",
                  {}},
        LabelCase{
            "error_empty_pdf", {u"10.77.4.1"_s, u"--pdf="_s}, "--pdf needs a file name", "", {}},
        LabelCase{"error_option_of_another_verb",
                  {u"10.77.4.1"_s, u"--json"_s},
                  "label takes no option --json",
                  "",
                  {}}));

TEST(LabelArguments, OtherVerbsRefuseLabelOptions)
{
    // The --pdf that label takes is refused by dropbear, with the verb and the option named.
    const CliArguments args =
        ParseCliArguments({u"marivolen-cli"_s, u"dropbear"_s, u"10.77.4.1"_s, u"--pdf=x"_s});
    EXPECT_EQ(args.Error, u"dropbear takes no option --pdf"_s);
}

} // namespace
