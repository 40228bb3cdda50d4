/*
 * Finds the IP addresses that several devices answer from and builds the texts shown about them.
 * The sharing counts in the refusal and warning texts come from the caller, not from
 * SharedAddresses.
 */
#include "core/devices/addressconflict.h"

#include <QHash>

using namespace Qt::StringLiterals;

QString AddressConflictMark()
{
    return u"Address conflict"_s;
}

QSet<QString> SharedAddresses(const QList<TInfo> &devices)
{
    QHash<QString, int> count;
    QSet<QString> shared;
    for (const TInfo &device : devices) {
        // Inserting on the second sighting adds each shared address once: three devices at one
        // address count 1, 2 (inserted), 3.
        if (++count[device.IPAddress] == 2)
            shared.insert(device.IPAddress);
    }
    return shared;
}

QString AddressConflictRefusal(const TInfo &device, qsizetype sharing, const QString &what,
                               const QString &how)
{
    return u"Address conflict: %1 devices answer from %2. %3 is sent to an IP address and would "
           u"reach every one of them. Give each device its own address first (%4), then scan "
           u"again."_s.arg(sharing)
               .arg(device.IPAddress, what, how);
}

QString SharedAddressWebWarning(const TInfo &device, qsizetype sharing)
{
    return u"Address conflict: %1 devices answer from %2, so the page that opens may be another "
           u"device's. Open it anyway?"_s.arg(sharing)
               .arg(device.IPAddress);
}
