/*
 * Tests SplitFileVersion, which cuts a FileVersion text into major, minor, release and build. It
 * also tests TVersionInfo reading version data from files. The split table sets the rules. Dots
 * win over commas when both appear, and blanks stay in place. With two or three parts, the missing
 * middle slots are empty and the last part is the build. Extra parts stay in the build, and text
 * with no separator gives the fallback in all four. The file tests read this executable's stamped
 * block and check that unreadable or non-executable paths give the fallback in every field.
 */
#include "core/branding/versioninfo.h"
#include "printers.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct SplitCase
{
    const char *Name;
    QString FileVersion;
    TFileVersionParts Expected;
};

void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << c.Name;
}

// A QString copy of the fallback text, so it can fill the TFileVersionParts fields in the table.
const QString NA = VersionInfoNotAvailable.toString();

const SplitCase SplitCases[] = {
    {"ok_four_parts", u"1.2.3.4"_s, {u"1"_s, u"2"_s, u"3"_s, u"4"_s}},
    {"ok_commas_keep_blanks", u"1, 2, 3, 4"_s, {u"1"_s, u" 2"_s, u" 3"_s, u" 4"_s}},
    {"ok_build_only_blank_one", u"2, 2, 0, 1"_s, {u"2"_s, u" 2"_s, u" 0"_s, u" 1"_s}},
    {"short_two_parts", u"1.2"_s, {u"1"_s, u""_s, u""_s, u"2"_s}},
    {"short_three_parts", u"1.2.3"_s, {u"1"_s, u"2"_s, u""_s, u"3"_s}},
    {"long_rest_goes_to_build", u"1.2.3.4.5"_s, {u"1"_s, u"2"_s, u"3"_s, u"4.5"_s}},
    {"mixed_dot_wins", u"1,2.3"_s, {u"1,2"_s, u""_s, u""_s, u"3"_s}},
    {"only_separators", u"..."_s, {u""_s, u""_s, u""_s, u""_s}},
    {"error_no_separator", u"7"_s, {NA, NA, NA, NA}},
    {"error_empty", QString(), {NA, NA, NA, NA}},
    {"error_unavailable", NA, {NA, NA, NA, NA}},
};

class SplitFileVersionTest : public testing::TestWithParam<SplitCase>
{
};

} // namespace

TEST_P(SplitFileVersionTest, Parts)
{
    const TFileVersionParts parts = SplitFileVersion(GetParam().FileVersion);
    const TFileVersionParts &expected = GetParam().Expected;
    EXPECT_EQ(parts.MajorVersion, expected.MajorVersion);
    EXPECT_EQ(parts.MinorVersion, expected.MinorVersion);
    EXPECT_EQ(parts.Release, expected.Release);
    EXPECT_EQ(parts.Build, expected.Build);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitFileVersionTest, testing::ValuesIn(SplitCases),
                         [](const auto &row) { return std::string(row.param.Name); });

TEST(VersionInfo, ReadsItsOwnStampedExecutable)
{
    // Default construction reads the running executable at once, here this test binary.
    const TVersionInfo info; // no application object: falls back to the process's own path
    const QString fileName = QFileInfo(OwnExecutablePath()).fileName();
    EXPECT_EQ(fileName, u"test_versioninfo"_s);
    EXPECT_EQ(info.OriginalFilename, fileName);
    EXPECT_EQ(info.Internalname, fileName);
    // The build number is compiled in, so the expected text follows whatever number the build
    // stamped.
    EXPECT_EQ(info.FileVersion, u"2.2.0."_s + QStringLiteral(MARIVOLEN_BUILD_NUMBER));
    EXPECT_EQ(info.MajorVersion, u"2"_s);
    EXPECT_EQ(info.Release, u"0"_s);
    EXPECT_EQ(info.Build, QStringLiteral(MARIVOLEN_BUILD_NUMBER));
    EXPECT_EQ(info.ProductVersion, u"2.2.0"_s);
    EXPECT_EQ(info.LegalTradeMarks, QString());
    // CompanyName is only checked to be non-empty, so the stamped company text can change without
    // breaking the test.
    EXPECT_FALSE(info.CompanyName.isEmpty());
}

TEST(VersionInfo, FilesWithoutVersionBlock)
{
    QTemporaryFile text;
    ASSERT_TRUE(text.open());
    text.write("not an executable\n");
    text.close();
    QTemporaryFile empty;
    ASSERT_TRUE(empty.open());

    // An Unread info starts with empty texts, unlike the fallback that a failed read sets.
    TVersionInfo info{TVersionInfo::Unread{}};
    EXPECT_TRUE(info.CompanyName.isEmpty());
    for (const QString &path :
         {text.fileName(), empty.fileName(), u"/nonexistent/x"_s, QString(), u"/"_s}) {
        // A good read before each bad one would leave stale values visible if any field were left
        // untouched.
        info.GetInfo(OwnExecutablePath()); // every call overwrites all fourteen
        info.GetInfo(path);
        for (const QString &value :
             {info.CompanyName, info.FileDescription, info.FileVersion, info.Internalname,
              info.LegalCopyright, info.LegalTradeMarks, info.OriginalFilename, info.ProductName,
              info.ProductVersion, info.Comments, info.MajorVersion, info.MinorVersion,
              info.Release, info.Build})
            EXPECT_EQ(value, NA) << path.toStdString();
    }
}
