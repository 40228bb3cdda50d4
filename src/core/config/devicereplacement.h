#pragma once

#include "core/config/configwriteback.h"
#include "core/devices/deviceinfo.h"
#include "core/devices/remembereddevice.h"

#include <QList>
#include <QString>

class TSite;

// One setting of a replacement: what the new device has now beside what it is to get.
struct TReplacementSetting
{
    QString Name;
    QString Now;
    QString Then; // "" when the site does not remember it: the device keeps its own
};

// What a replacement sends: the remembered device that broke, the device that takes its place
// as it answered the scan, and the old one's settings it is given.
struct TReplacementPlan
{
    TSiteDevice Old;
    TInfo New;
    TConfigChanges Changes;
    QList<TReplacementSetting> Settings;

    // The full settings the new device is sent: its own with the old one's applied.
    TOptions NewOptions() const;
};

// A replacement as checked before anything is sent: refused with its reason, or the plan.
struct TReplacementCheck
{
    QString Refused; // empty when the plan may be sent
    TReplacementPlan Plan;

    bool IsRefused() const { return !Refused.isEmpty(); }
};

// Checks that the device of `newMac` may take the place of `old`: it answers and the old one does
// not (two devices would answer as one), both are of one type, no other answering device holds
// the old address (its main address or one it also answers from), and the new MAC answers from
// one address only (a settings write by MAC would reach a clone too).
TReplacementCheck CheckReplacement(const TSiteDevice &old, quint64 newMac,
                                   const QList<TInfo> &answering);
// The same for a MAC of the site, refused when the site does not remember it or the two MACs are
// one.
TReplacementCheck CheckReplacement(const TSite &site, quint64 oldMac, quint64 newMac,
                                   const QList<TInfo> &answering);

// Whether the new device answered `from` with every setting of the plan: the replacement is
// done.
bool ShowsReplacement(const TReplacementPlan &plan, const QString &from, const TOptions &reported);

// What a device that answered `from` with `reported` shows of the plan's settings that differs
// from them, e.g. "it answers from 192.168.0.100, mask 255.255.255.0 (not 255.255.0.0)".
QString ReplacementSeenText(const TReplacementPlan &plan, const QString &from,
                            const TOptions &reported);
