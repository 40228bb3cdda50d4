#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// One setting of a device as it was before a change and as the change left it.
struct TSettingChange
{
    QString Setting; // the setting's name as the report shows it: "IP address", "Gateway", ...
    QString Before;
    QString After;

    bool operator==(const TSettingChange &) const = default;
};

// Something done to or seen of a device of a site: what the handover report's change log and
// the history are made of. The device's name, address and type are kept as they were at the
// time, so that an event still reads right after the device is forgotten or replaced.
struct TSiteEvent
{
    enum class Kind
    {
        Upgrade,     // a file went out to the device: File, Sha256, FirmwareBefore/After, Outcome
        Settings,    // settings applied: Changes, Outcome
        Replacement, // MAC is the old device, OtherMAC the one that took its place
        Forgotten,   // the device was removed from the site
        Note,        // the user's note edited: one change "Note"
        New,         // answered a scan for the first time at this site
        Missing,     // remembered, did not answer a scan (once until it answers again)
    };

    Kind What = Kind::Upgrade;
    QDateTime Time; // UTC
    QString Technician;
    quint64 MAC = 0;
    QString Name;
    QString IP;
    QString TypeName;
    QString Outcome; // as the flow's report says it: "Verified", "Applied", "Failed: ..."
    QString File;
    QString Sha256;
    QString FirmwareBefore;
    QString FirmwareAfter;
    QList<TSettingChange> Changes;
    quint64 OtherMAC = 0;

    bool operator==(const TSiteEvent &) const = default;
};
