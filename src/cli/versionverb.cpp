/*
 * Prints the fields of the program's version block, then the settings of the current edition, one
 * "Name: value" line each in the order of the array. Branding is started first when nothing has
 * set an edition yet.
 */
#include "cli/versionverb.h"

#include "core/branding/edition.h"
#include "core/branding/versioninfo.h"

using namespace Qt::StringLiterals;

namespace {

// Spells a flag as the output shows it, "true" or "false".
QString yesNo(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

} // namespace

int RunVersionVerb(QTextStream &out)
{
    // InitBranding always sets a non-zero family, so 0 means it has not run yet.
    if (Edition().LocatorFamily == 0)
        InitBranding();

    const TVersionInfo info;
    // The family is printed in hex padded to four digits, so the default family 0x1325 prints as
    // "0x1325" and a family of 0x42 would print as "0x0042".
    const std::pair<QStringView, QString> lines[] = {
        {u"CompanyName", info.CompanyName},
        {u"FileDescription", info.FileDescription},
        {u"FileVersion", info.FileVersion},
        {u"Internalname", info.Internalname},
        {u"LegalCopyright", info.LegalCopyright},
        {u"LegalTradeMarks", info.LegalTradeMarks},
        {u"OriginalFilename", info.OriginalFilename},
        {u"ProductName", info.ProductName},
        {u"ProductVersion", info.ProductVersion},
        {u"Comments", info.Comments},
        {u"MajorVersion", info.MajorVersion},
        {u"MinorVersion", info.MinorVersion},
        {u"Release", info.Release},
        {u"Build", info.Build},
        {u"LocatorFamily", u"0x%1"_s.arg(Edition().LocatorFamily, 4, 16, QChar(u'0'))},
        {u"DropbearEnabled", yesNo(Edition().DropbearEnabled)},
        {u"MacLabelEnabled", yesNo(Edition().MacLabelEnabled)},
        {u"UpdateEnabled", yesNo(Edition().UpdateEnabled)},
        {u"FirmwareWarning", yesNo(Edition().FirmwareWarning)},
        {u"BrandLink", Edition().BrandLink},
        {u"BrandMail", Edition().BrandMail},
    };
    for (const auto &[name, value] : lines)
        out << name << u": "_s << value << u'\n';
    out.flush();
    return 0;
}
