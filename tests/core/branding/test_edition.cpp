/*
 * Checks how a build text selects edition settings. A table of build strings is run through
 * EditionForBuild, and the test expects "0", "1" and "2" to pick editions. Every other listed
 * text, including blanks, a leading zero, empty and the not-available text, must give NoEdition.
 * Other tests copy this executable and re-stamp the copy's version block through an external
 * script. They then check that InitBranding on the copy sets the same Edition. The first test
 * expects to run before any InitBranding call, because later tests change what Edition returns.
 */
#include "core/branding/edition.h"
#include "core/branding/namedtexts.h"
#include "core/branding/versioninfo.h"
#include "printers.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Aggregate-initialises TEditionSettings, so the arguments must follow its field order.
TEditionSettings settings(quint16 family, bool dropbear, bool macLabel, bool update, bool warning,
                          QStringView link, QStringView mail)
{
    return {family, dropbear, macLabel, update, warning, link.toString(), mail.toString()};
}

const TEditionSettings DefaultEdition =
    settings(0x1325, true, true, true, false, NamedTexts::default_link, NamedTexts::default_mail);
const TEditionSettings KorvaneEdition =
    settings(0x1525, false, false, true, true, NamedTexts::korvane_link, NamedTexts::korvane_mail);
// Daverin has empty link and mail like NoEdition, and differs from it only by family 0x1425 and
// its flags.
const TEditionSettings DaverinEdition = settings(0x1425, false, false, true, true, u"", u"");
// NoEdition shares the default's family 0x1325 but has every flag off, so it is told apart from
// DefaultEdition by the flags and texts alone.
const TEditionSettings NoEdition = settings(0x1325, false, false, false, false, u"", u"");

struct BuildCase
{
    const char *Name;
    QString Build;
    TEditionSettings Expected;
};

// Prints only the case name, so failure output names the row rather than dumping the settings.
void PrintTo(const BuildCase &c, std::ostream *os)
{
    *os << c.Name;
}

// Each Name also becomes the test name suffix in the instantiation below, so names must stay
// unique and use only letters, digits and underscores.
const BuildCase BuildCases[] = {
    {"ok_default", u"0"_s, DefaultEdition},
    {"ok_korvane", u"1"_s, KorvaneEdition},
    {"ok_daverin", u"2"_s, DaverinEdition},
    {"none_leading_blank", u" 1"_s, NoEdition},
    {"none_trailing_blank", u"1 "_s, NoEdition},
    {"none_leading_zero", u"01"_s, NoEdition},
    {"none_three", u"3"_s, NoEdition},
    {"none_letter", u"x"_s, NoEdition},
    {"none_empty", QString(), NoEdition},
    {"none_unavailable", VersionInfoNotAvailable.toString(), NoEdition},
};

class EditionForBuildTest : public testing::TestWithParam<BuildCase>
{
};

// Copies this (stamped) test executable and re-stamps the copy with the build text.
QString restampedCopy(const QTemporaryDir &dir, const QString &build)
{
    const QString copy = dir.filePath(u"stamped"_s);
    // Removes the copy left by the previous loop pass, since QFile::copy fails when the target
    // already exists.
    QFile::remove(copy);
    if (!QFile::copy(OwnExecutablePath(), copy))
        return QString();
    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the script at the block writer of this build through the MKVERSIONBLOCK variable.
    env.insert(u"MKVERSIONBLOCK"_s, QStringLiteral(MKVERSIONBLOCK_PATH));
    script.setProcessEnvironment(env);
    // Forwarded channels let the script's output show in the test log.
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start(QStringLiteral(RESTAMP_SCRIPT), {copy, build});
    // A wait over 60 seconds, a crash or a non-zero exit all give an empty path, which the caller
    // asserts against.
    if (!script.waitForFinished(60000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0)
        return QString();
    return copy;
}

} // namespace

// Runs first: nothing may be set before InitBranding.
TEST(Edition, UnsetBeforeInitBranding)
{
    // Before branding is set, Edition must equal a default-constructed value whose LocatorFamily
    // is zero.
    EXPECT_EQ(Edition(), TEditionSettings());
    EXPECT_EQ(Edition().LocatorFamily, 0);
}

TEST_P(EditionForBuildTest, Settings)
{
    EXPECT_EQ(EditionForBuild(GetParam().Build), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, EditionForBuildTest, testing::ValuesIn(BuildCases),
                         [](const auto &row) { return std::string(row.param.Name); });

TEST(Edition, InitBrandingFromRestampedExecutable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The cases re-stamp one copy in turn and end with "0", so each InitBranding call must replace
    // the previous edition rather than keep it.
    for (const auto &[build, expected] :
         {std::pair{u"1"_s, KorvaneEdition}, std::pair{u"2"_s, DaverinEdition},
          std::pair{u"x"_s, NoEdition}, std::pair{u"01"_s, NoEdition},
          std::pair{u" 1"_s, NoEdition}, std::pair{u"0"_s, DefaultEdition}}) {
        SCOPED_TRACE(build.toStdString());
        const QString exe = restampedCopy(dir, build);
        ASSERT_FALSE(exe.isEmpty());
        InitBranding(exe);
        EXPECT_EQ(Edition(), expected);
    }
}

TEST(Edition, InitBrandingWithoutVersionBlock)
{
    // A path with no file behind it must give NoEdition.
    InitBranding(u"/nonexistent/marivolen"_s);
    EXPECT_EQ(Edition(), NoEdition);
    // Without an argument InitBranding reads this executable, so the result must match
    // EditionForBuild on the compiled-in build number.
    InitBranding(); // this executable, stamped by the build
    EXPECT_EQ(Edition(), EditionForBuild(QStringLiteral(MARIVOLEN_BUILD_NUMBER)));
}
