/*
 * Compares a scan's devices with a remembered site and renders the result. CompareWithSite first
 * keeps one answer per MAC. It then puts each answering device into New or, when ChangedFields
 * finds a difference, into Changed. Remembered devices that did not answer and are not replaced go
 * into Missing. ComparisonJson turns the result into JSON through SiteDeviceJson and ChangesJson;
 * FormatComparison turns it into terminal lines through ChangeText.
 */
#include "core/site/sitecompare.h"

#include "core/locator/locatordatagram.h"
#include "core/text/controlcharacters.h"
#include "core/text/mactext.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

QList<TFieldChange> ChangedFields(const TSiteDevice &before, const TSiteDevice &now)
{
    QList<TFieldChange> changes;
    // Each pair holds a JSON key and a member pointer. The order here fixes the order of the
    // returned changes, and so the order of ChangeText's parts.
    const std::pair<QString, QString TSiteDevice::*> fields[] = {
        {u"ip"_s, &TSiteDevice::IP},
        {u"name"_s, &TSiteDevice::Name},
        {u"firmware"_s, &TSiteDevice::Firmware},
    };
    for (const auto &[field, member] : fields) {
        if (before.*member != now.*member)
            changes.append({field, before.*member, now.*member});
    }
    return changes;
}

TSiteComparison CompareWithSite(const TSite &remembered, const QList<TSiteDevice> &seen)
{
    TSiteComparison comparison;
    QMap<quint64, TSiteDevice> now;
    for (const TSiteDevice &device : seen) {
        // The first answer for each MAC wins. An answer with MAC 0 cannot be matched and appears
        // in none of the three lists. The QMap also puts New and Changed in MAC order.
        if (device.MAC != 0 && !now.contains(device.MAC))
            now.insert(device.MAC, device);
    }
    for (const TSiteDevice &device : now) {
        const TSiteDevice *before = remembered.Find(device.MAC);
        if (!before) {
            comparison.New.append(device);
            continue;
        }
        if (QList<TFieldChange> fields = ChangedFields(*before, device); !fields.isEmpty())
            comparison.Changed.append({*before, device, std::move(fields)});
    }
    // remembered.Devices() is a QMap, so Missing comes out in MAC order as well.
    for (const TSiteDevice &device : remembered.Devices()) {
        // A replaced device is not missing: its successor answers for it.
        if (!now.contains(device.MAC) && device.ReplacedBy == 0)
            comparison.Missing.append(device);
    }
    return comparison;
}

QString ChangeText(const QList<TFieldChange> &changes)
{
    QStringList parts;
    for (const TFieldChange &change : changes) {
        // An empty side prints "(none)", so a cleared name reads "name Cam -> (none)" rather than
        // an arrow pointing at nothing.
        const QString from = change.From.isEmpty() ? u"(none)"_s : change.From;
        const QString to = change.To.isEmpty() ? u"(none)"_s : change.To;
        // Only the address is shown without its field name; every other field is prefixed with its
        // key.
        parts << (change.Field == u"ip"_s ? u"%1 -> %2"_s.arg(from, to)
                                          : u"%1 %2 -> %3"_s.arg(change.Field, from, to));
    }
    return parts.join(u", "_s);
}

QJsonObject ChangesJson(const QList<TFieldChange> &changes)
{
    QJsonObject object;
    // Each field is a key at most once, because ChangedFields emits each field at most once.
    for (const TFieldChange &change : changes)
        object.insert(change.Field, QJsonObject{{u"from"_s, change.From}, {u"to"_s, change.To}});
    return object;
}

QJsonObject SiteDeviceJson(const TSiteDevice &device)
{
    QJsonObject object{{u"mac"_s, MacToText(u":"_s, device.MAC)}, {u"name"_s, device.Name},
                       {u"typeName"_s, device.TypeName},          {u"ip"_s, device.IP},
                       {u"firmware"_s, device.Firmware},          {u"adapter"_s, device.Adapter}};
    // An invalid time is left out rather than written as an empty string; valid times go out in
    // UTC.
    if (device.LastSeen.isValid())
        object.insert(u"lastSeen"_s, device.LastSeen.toUTC().toString(Qt::ISODate));
    if (!device.Note.isEmpty())
        object.insert(u"note"_s, device.Note);
    return object;
}

QJsonObject ComparisonJson(const TSiteComparison &comparison)
{
    QJsonArray added;
    QJsonArray missing;
    QJsonArray changed;
    for (const TSiteDevice &device : comparison.New)
        added.append(SiteDeviceJson(device));
    for (const TSiteDevice &device : comparison.Missing)
        missing.append(SiteDeviceJson(device));
    for (const TDeviceChange &change : comparison.Changed) {
        // A changed device is shown as it is now, with its field changes nested under "changes".
        QJsonObject object = SiteDeviceJson(change.Now);
        object.insert(u"changes"_s, ChangesJson(change.Fields));
        changed.append(object);
    }
    return {{u"new"_s, added}, {u"missing"_s, missing}, {u"changed"_s, changed}};
}

QString FormatComparison(const TSiteComparison &comparison)
{
    QString text;
    const auto line = [&text](const QString &what, const TSiteDevice &device,
                              const QString &detail) {
        // Negative widths left-align the text: the kind is padded to 8 characters and the IP to
        // 15, so the columns line up for dotted IPv4 addresses. The IP and the name pass through
        // ReplaceControlCharacters.
        text += u"%1 %2 %3  %4"_s.arg(what, -8)
                    .arg(ReplaceControlCharacters(device.IP), -15)
                    .arg(MacToText(u":"_s, device.MAC), ReplaceControlCharacters(device.Name));
        if (!detail.isEmpty())
            text += u": "_s + detail;
        text += u'\n';
    };
    for (const TSiteDevice &device : comparison.New)
        line(u"new"_s, device, {});
    for (const TSiteDevice &device : comparison.Missing)
        line(u"missing"_s, device,
             device.LastSeen.isValid()
                 ? u"last seen "_s + device.LastSeen.toUTC().toString(Qt::ISODate)
                 : QString());
    for (const TDeviceChange &change : comparison.Changed) {
        // The texts are cleaned on a copy, so the comparison itself keeps the raw values that
        // ComparisonJson writes.
        QList<TFieldChange> shown = change.Fields;
        for (TFieldChange &field : shown) {
            field.From = ReplaceControlCharacters(field.From);
            field.To = ReplaceControlCharacters(field.To);
        }
        line(u"changed"_s, change.Now, ChangeText(shown));
    }
    return text;
}
