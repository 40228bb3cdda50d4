/*
 * Tests the two helpers for a list of configuration file names: SplitConfigurationList turns raw
 * bytes into lines, and ConfigurationLineProblem gives a non-empty text for any line it refuses.
 * Each runs over a table whose name field becomes the gtest case name.
 */
#include "core/upgrade/configurationlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

#ifdef Q_OS_WIN
// Chooses the expected verdict of the one case whose result depends on the platform.
constexpr bool OnWindows = true;
#else
constexpr bool OnWindows = false;
#endif

struct SplitCase
{
    const char *name;
    QByteArray content;
    QStringList lines;
};

class SplitConfigurationListTest : public testing::TestWithParam<SplitCase>
{
};

// Empty content gives no lines and a final line end adds no empty line, yet content of just a line
// end yields one empty line; a CR is stripped only directly before LF, blanks stay, and the bytes
// are decoded as UTF-8.
TEST_P(SplitConfigurationListTest, LinesAsAListReaderSeesThem)
{
    EXPECT_EQ(SplitConfigurationList(GetParam().content), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitConfigurationListTest,
    testing::Values(SplitCase{"empty_file", "", {}},
                    SplitCase{"one_line_no_end", "a.cfg", {u"a.cfg"_s}},
                    SplitCase{"lf", "a.cfg\nb.cfg\n", {u"a.cfg"_s, u"b.cfg"_s}},
                    SplitCase{"crlf", "a.cfg\r\nb.cfg\r\n", {u"a.cfg"_s, u"b.cfg"_s}},
                    SplitCase{"crlf_no_final_end", "a.cfg\r\nb.cfg", {u"a.cfg"_s, u"b.cfg"_s}},
                    SplitCase{"only_a_line_end", "\n", {u""_s}},
                    SplitCase{"only_a_crlf", "\r\n", {u""_s}},
                    SplitCase{"empty_line_inside", "a\n\nb\n", {u"a"_s, u""_s, u"b"_s}},
                    SplitCase{"empty_line_at_end", "a\n\n", {u"a"_s, u""_s}},
                    // Only a CR right before the LF belongs to the line end.
                    SplitCase{"lone_cr_kept", "a\rb\n", {u"a\rb"_s}},
                    SplitCase{"cr_before_crlf_kept", "a\r\r\n", {u"a\r"_s}},
                    SplitCase{"blanks_kept", " a.cfg \n", {u" a.cfg "_s}},
                    SplitCase{"utf8_name", "r\xc3\xa9seau.cfg\n", {u"r\u00e9seau.cfg"_s}}),
    [](const auto &row) { return std::string(row.param.name); });

struct LineCase
{
    const char *name;
    QString line;
    bool refused;
};

class ConfigurationLineProblemTest : public testing::TestWithParam<LineCase>
{
};

TEST_P(ConfigurationLineProblemTest, OnlyPlainNamesPass)
{
    // Only whether a problem text comes back is checked, not its wording.
    EXPECT_EQ(!ConfigurationLineProblem(GetParam().line).isEmpty(), GetParam().refused);
}

// A name is refused when it holds a slash or backslash anywhere, or is exactly . or ..; an empty
// line passes here.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigurationLineProblemTest,
    testing::Values(LineCase{"ok_plain", u"a.cfg"_s, false},
                    LineCase{"ok_empty", u""_s, false}, // fails later, as a missing file
                    LineCase{"ok_dots_inside", u"a..b.cfg"_s, false},
                    // Windows drops a final run of dots, so there it would name the folder.
                    LineCase{"dots_only", u"..."_s, OnWindows},
                    LineCase{"error_parent", u".."_s, true}, LineCase{"error_self", u"."_s, true},
                    LineCase{"error_parent_path", u"../a.cfg"_s, true},
                    LineCase{"error_subfolder", u"sub/a.cfg"_s, true},
                    LineCase{"error_backslash", u"sub\\a.cfg"_s, true},
                    LineCase{"error_windows_parent", u"..\\a.cfg"_s, true},
                    LineCase{"error_absolute", u"/etc/passwd"_s, true},
                    LineCase{"error_trailing_slash", u"a.cfg/"_s, true}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
