#pragma once

#include "core/site/site.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The events a flow records in the site it runs with, and how they read in one line.

// What a scan's answers say about the site `before` the scan is recorded in it: New for a MAC
// the site does not remember, Missing for a remembered device that did not answer. A device is
// reported missing once: not again until it has answered since (a watch that scans every half
// minute must not fill the history with the same absence). A device another replaced is never
// missing. New events come first, then Missing ones, each in MAC order.
QList<TSiteEvent> ScanEvents(const TSite &before, const QList<TSiteDevice> &seen,
                             const QString &technician, const QDateTime &when);

// The device removed from the site.
TSiteEvent ForgetEvent(const TSiteDevice &device, const QString &technician, const QDateTime &when);
// The device's note changed to `newNote`: one change "Note".
TSiteEvent NoteEvent(const TSiteDevice &device, const QString &newNote, const QString &technician,
                     const QDateTime &when);
// `newDevice` took the place of `oldDevice`: the event is the old device's, OtherMAC the new one.
TSiteEvent ReplacementEvent(const TSiteDevice &oldDevice, const TSiteDevice &newDevice,
                            const QString &technician, const QDateTime &when);

// "Upgrade", "Settings", "Replacement", "Forgotten", "Note", "New", "Missing".
QString EventKindText(TSiteEvent::Kind kind);
// What happened, in one line: "2.4.1 -> 2.5.0, Verified, fw.bin (SHA-256 ab12cd34...)",
// "IP address 10.0.0.5 -> 10.0.0.9, Gateway 10.0.0.1 -> 10.0.0.254; Applied",
// "replaced by 00:50:C2:7A:10:99". Device texts are kept as they are: the caller makes them
// safe for where they are shown.
QString EventSummary(const TSiteEvent &event);

// The start of `now`'s local day: what "this visit" means by default.
QDateTime VisitStart(const QDateTime &now);
