#include "cli/devicetable.h"

#include "core/branding/namedtexts.h"
#include "core/devices/addressconflict.h"
#include "core/locator/locatordatagram.h"
#include "core/text/controlcharacters.h"
#include "core/text/mactext.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr int ColumnCount = 4;
using TRow = std::array<QString, ColumnCount>;

TRow RowOf(const TInfo &device)
{
    // The name and the type name are the device's own texts: a terminal escape in them must not
    // reach the user's terminal.
    return {ReplaceControlCharacters(device.Options[OptionSlot::DeviceName].toText()),
            ReplaceControlCharacters(device.Options[OptionSlot::TypeName].toText()),
            device.IPAddress, MacToText(u"."_s, device.MAC)};
}

} // namespace

QString FormatDeviceTable(const QList<TInfo> &devices)
{
    QList<TRow> rows;
    rows.append({NamedTexts::nom.toString(), NamedTexts::type.toString(),
                 NamedTexts::ip_address.toString(), NamedTexts::mac_address.toString()});
    for (const TInfo &device : devices)
        rows.append(RowOf(device));

    std::array<qsizetype, ColumnCount> widths{};
    for (const TRow &row : rows) {
        for (int c = 0; c < ColumnCount; ++c)
            widths[c] = std::max(widths[c], row[c].size());
    }
    // A device that shares its address with another gets the mark after its MAC address.
    const QSet<QString> shared = SharedAddresses(devices);
    QString text;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const TRow &row = rows.at(r);
        QString line;
        for (int c = 0; c < ColumnCount - 1; ++c)
            line += row[c].leftJustified(widths[c]) + u"  "_s;
        line += row[ColumnCount - 1];
        if (r > 0 && shared.contains(devices.at(r - 1).IPAddress))
            line += u"  "_s + AddressConflictMark();
        text += line + u'\n';
    }
    return text;
}
