/*
 * Takes a copy of the site in Begin and compares each ended scan against it, sorting MAC addresses
 * into new, changed and gone sets. New and changed marks go only when Begin runs again; a gone
 * mark also drops when the device is seen again.
 */
#include "gui/site/visitmarks.h"

#include "core/site/sitecompare.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

void TVisitMarks::Begin(const TSite &site)
{
    *this = {};
    m_baseline = site;
}

void TVisitMarks::ScanEnded(const QList<TSiteDevice> &seen, qsizetype missing)
{
    m_scanned = true;
    m_missing = missing;
    for (const TSiteDevice &device : seen) {
        // A device with MAC 0 is neither marked nor taken off the gone set.
        if (device.MAC == 0)
            continue;
        m_gone.remove(device.MAC);
        const TSiteDevice *before = m_baseline.Find(device.MAC);
        if (!before) {
            m_new.insert(device.MAC);
            continue;
        }
        // A device that changed back keeps its mark of what it went through.
        if (const QList<TFieldChange> changes = ChangedFields(*before, device); !changes.isEmpty())
            m_changed.insert(device.MAC, QCoreApplication::translate("TVisitMarks", "Changed: ") +
                                             ChangeText(changes));
    }
}

QString TVisitMarks::StateOf(quint64 mac) const
{
    // Gone comes before New, and New before Changed; an unmarked MAC gives an empty string.
    if (m_gone.contains(mac))
        return QCoreApplication::translate("TVisitMarks", "Gone");
    if (m_new.contains(mac))
        return QCoreApplication::translate("TVisitMarks", "New");
    return m_changed.value(mac);
}

QString TVisitMarks::CountText() const
{
    if (!m_scanned)
        return {};
    return QCoreApplication::translate("TVisitMarks",
                                       "since opened: %1 new, %2 changed, %3 missing")
        .arg(m_new.size())
        .arg(m_changed.size())
        .arg(m_missing);
}
