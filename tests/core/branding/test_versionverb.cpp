/*
 * Runs the version verb into a string and checks its 21 output lines: the version fields first,
 * then the edition fields from LocatorFamily on. The first test expects no edition to be set yet
 * and the verb to initialise branding itself. The second sets an edition first and expects the
 * verb to print it unchanged. The first test must therefore run before the second.
 */
#include "cli/versionverb.h"
#include "core/branding/edition.h"
#include "printers.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QStringList runVerb()
{
    QString text;
    QTextStream out(&text);
    EXPECT_EQ(RunVersionVerb(out), 0);
    // Empty lines are dropped, so the indices count only non-empty lines.
    return text.split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(VersionVerb, InitialisesBrandingAndPrintsEveryField)
{
    ASSERT_EQ(Edition().LocatorFamily, 0);
    const QStringList lines = runVerb();
    const QString build = QStringLiteral(MARIVOLEN_BUILD_NUMBER);
    EXPECT_EQ(Edition(), EditionForBuild(build));
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines[2], u"FileVersion: 2.2.0."_s + build);
    EXPECT_EQ(lines[3], u"Internalname: test_versionverb"_s);
    EXPECT_EQ(lines[5], u"LegalTradeMarks: "_s);
    EXPECT_EQ(lines[13], u"Build: "_s + build);
    // The family is printed in lower-case hex without padding, after a 0x prefix.
    EXPECT_EQ(lines[14], u"LocatorFamily: 0x%1"_s.arg(Edition().LocatorFamily, 0, 16));
}

TEST(VersionVerb, PrintsTheEditionAlreadyChosen)
{
    // Choosing the edition before the run must stop the verb from replacing it with the stamped
    // build's edition.
    SetEdition(EditionForBuild(u"1"_s));
    const QStringList lines = runVerb();
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines.mid(14), (QStringList{
                                 u"LocatorFamily: 0x1525"_s,
                                 u"DropbearEnabled: false"_s,
                                 u"MacLabelEnabled: false"_s,
                                 u"UpdateEnabled: true"_s,
                                 u"FirmwareWarning: true"_s,
                                 u"BrandLink: https://korvane.example.com/"_s,
                                 u"BrandMail: https://products.example.com/"_s,
                             }));
}
