/*
 * Holds the single set of edition settings that Edition() returns and builds it from a build text.
 * InitBranding reads that text from a version block and passes it through EditionForBuild to
 * SetEdition, which overwrites the stored settings whole.
 */
#include "core/branding/edition.h"

#include "core/branding/namedtexts.h"
#include "core/branding/versioninfo.h"

namespace {

TEditionSettings &globalEdition()
{
    // A function-local static, so it exists from the first call on and holds all-default settings,
    // family 0, until something sets it.
    static TEditionSettings settings;
    return settings;
}

} // namespace

const TEditionSettings &Edition()
{
    return globalEdition();
}

QString EditionNameForFamily(quint16 family)
{
    switch (family) {
    case DefaultLocatorFamily:
        return QStringLiteral("default");
    case 0x1525:
        return QStringLiteral("Korvane");
    case 0x1425:
        return QStringLiteral("Daverin");
    default:
        // A family no edition claims is written in hex padded to four digits, so 0x42 gives
        // "0x0042".
        return QStringLiteral("0x%1").arg(family, 4, 16, QLatin1Char('0'));
    }
}

TEditionSettings EditionForBuild(const QString &build)
{
    // Starting from default-constructed settings means a build text matching no branch keeps every
    // flag off and both links empty, with only the family filled in.
    TEditionSettings e;
    e.LocatorFamily = DefaultLocatorFamily;
    if (build == u"0") {
        e.DropbearEnabled = true;
        e.MacLabelEnabled = true;
        e.UpdateEnabled = true;
        e.BrandLink = NamedTexts::default_link.toString();
        e.BrandMail = NamedTexts::default_mail.toString();
    } else if (build == u"1") {
        e.LocatorFamily = 0x1525;
        e.UpdateEnabled = true;
        e.FirmwareWarning = true;
        e.BrandLink = NamedTexts::korvane_link.toString();
        e.BrandMail = NamedTexts::korvane_mail.toString();
    } else if (build == u"2") {
        e.LocatorFamily = 0x1425;
        e.UpdateEnabled = true;
        e.FirmwareWarning = true;
        e.BrandLink = NamedTexts::daverin_link.toString();
        e.BrandMail = NamedTexts::daverin_mail.toString();
    }
    return e;
}

// Every build text gets a full set of settings, so calling this again never keeps part of an
// earlier edition.
void InitBranding()
{
    SetEdition(EditionForBuild(TVersionInfo().Build));
}

void InitBranding(const QString &exePath)
{
    TVersionInfo info{TVersionInfo::Unread{}};
    info.GetInfo(exePath);
    SetEdition(EditionForBuild(info.Build));
}

void SetEdition(const TEditionSettings &settings)
{
    globalEdition() = settings;
}
