// Feeds arbitrary bytes to the reader of settings files for many devices: it either refuses
// the file with a place inside it, or gives rows whose every value a settings request can
// carry, each MAC once, and no row at all when it refused.
#include "core/config/bulkcsv.h"
#include "core/config/ipaddresstext.h"

#include <QByteArrayView>
#include <QSet>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void requireAddress(const std::optional<QString> &address)
{
    if (!address)
        return;
    try {
        CheckIPAddress(*address);
    } catch (const TIPAddressError &) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView content(data, static_cast<qsizetype>(size));
    const TBulkCsv csv = ReadBulkCsv(content);
    if (csv.Error) {
        require(csv.Rows.isEmpty());
        require(csv.Error->Line >= 1 && csv.Error->Column >= 1);
        require(!csv.Error->Message.isEmpty());
        return 0;
    }
    require(!csv.Rows.isEmpty());
    QSet<quint64> macs;
    int lastLine = 1;
    for (const TBulkCsvRow &row : csv.Rows) {
        require(row.Line > lastLine);
        lastLine = row.Line;
        require(row.Mac <= 0xFFFF'FFFF'FFFFULL);
        require(!macs.contains(row.Mac));
        macs.insert(row.Mac);
        const TConfigChanges &c = row.Changes;
        for (const auto *address : {&c.IPAddress, &c.SubnetMask, &c.Gateway, &c.Dns1, &c.Dns2})
            requireAddress(*address);
        require(!c.Port || (*c.Port >= 1 && *c.Port <= 65535));
    }
    return 0;
}
