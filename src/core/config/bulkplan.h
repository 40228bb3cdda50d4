#pragma once

#include "core/config/configwriteback.h"
#include "core/devices/deviceinfo.h"
#include "core/devices/remembereddevice.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Where one device of a bulk settings change stands. The first three are on the way; the
// others are outcomes.
enum class TBulkOutcome
{
    Planned,      // waiting for its turn
    Sending,      // its settings request is out
    Confirming,   // it took the request; the rescans look for its new settings
    Applied,      // a rescan found it answering with the new settings
    NotConfirmed, // it took the request, but no rescan within the wait showed the new settings
    Failed,       // the request could not be sent or was not acknowledged; Reason says which
    NotStarted,   // the run was stopped before its turn, or the row it waits for failed
};

// One device of a bulk settings change: the device as the scan listed it and what it is to
// get. Only the settings in Changes are touched; the others go back as the device reported
// them.
struct TBulkRow
{
    TInfo Device;
    TConfigChanges Changes;
    int Line = 0;      // the line of the settings file it came from; 0 from the window
    QStringList Flags; // why it must not be sent as planned; empty when it may
    // The row (an index into the same plan) that must be done before this one is sent, or -1.
    // This device moves onto the address that row's device leaves; sent sooner, two devices
    // would answer from one address. A checked plan without flags always names a row before
    // this one, so sending in the plan's order keeps every wait. A row whose row to wait for
    // was not Applied is not sent: its address may still be taken.
    int After = -1;
    TBulkOutcome Outcome = TBulkOutcome::Planned;
    QString Reason; // of a Failed, Not confirmed or Not started outcome

    // The full settings the device is sent: its own with the changes applied.
    TOptions NewOptions() const;
    // The address it is to answer from afterwards: the new one, else its own.
    QString NewAddress() const;
};

// The settings the window's form gives a whole selection. The IP address counts up from
// FirstIP, one per device in the given order; Common.IPAddress is not used.
struct TBulkSettings
{
    std::optional<QString> FirstIP;
    TConfigChanges Common;
};

// Which optional settings every one of the devices has: the HTTP port, and the choice of
// HTTP or HTTPS access.
struct TBulkFields
{
    bool Port = false;
    bool WebAccess = false;
};
TBulkFields CommonBulkFields(const QList<TInfo> &devices);

// One row per device, in the given order, with the form's settings; FirstIP must be a valid
// address. Rows are not checked yet.
QList<TBulkRow> PlanBulkSettings(const QList<TInfo> &devices, const TBulkSettings &settings);

// Flags every row that must not be sent as planned: its new address is held by an answering
// device that keeps it, or by a remembered device that did not answer (it may only be off
// today), or another row gets it too; its addresses would break the network (0.0.0.0, the
// network's own or broadcast address, the gateway's own address, a mask that is not one, a
// gateway on the network's or broadcast address or outside the network, a range without a
// gateway that walks out of its first address's network); its moves wait on each other in a
// circle; or it changes a setting its device type does not have.
//
// An address a device of the plan leaves is free once that device's row is done: the rows are
// put in an order where every such row comes after it (the given order otherwise) and After
// names it. `answering` is every listed device; `remembered` the devices of the open site, if
// any (those that answered this scan are judged by their answer).
void CheckBulkPlan(QList<TBulkRow> &rows, const QList<TInfo> &answering,
                   const QList<TSiteDevice> &remembered = {});

// True when the plan may be sent: at least one row, none flagged.
bool BulkPlanReady(const QList<TBulkRow> &rows);

// Whether the settings a device reports hold every change of the row. With DHCP turned on
// the addresses are the DHCP server's to give, so they are not compared.
bool ShowsBulkChanges(const TOptions &reported, const TConfigChanges &changes);
