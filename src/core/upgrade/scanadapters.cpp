/*
 * Collects each row's local address once, in row order. A single row with an empty address makes
 * the whole result empty.
 */
#include "core/upgrade/scanadapters.h"

QStringList ScanAdaptersOf(const QList<TFleetRow> &rows)
{
    QStringList addresses;
    for (const TFleetRow &row : rows) {
        const QString &local = row.Device.LocalIP;
        if (local.isEmpty())
            return {};
        if (!addresses.contains(local))
            addresses.append(local);
    }
    return addresses;
}
