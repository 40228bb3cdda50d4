#pragma once

#include "core/site/site.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The handover report a technician leaves at a site: its devices and what this visit changed.
// The model holds texts only, made safe once here, so that the PDF and the HTML show the same.

struct TReportOptions
{
    QString SiteName;
    QString Technician;
    QString ProgramVersion;
    QDateTime Now;
    QDateTime Since;    // the visit's start: events from then on are its changes
    QString SitePath{}; // the site's own file, which no report may be saved over
};

struct TReportDevice
{
    QString Name;
    QString TypeName;
    QString IP;
    QString Mask;
    QString Gateway;
    QString Mac;     // "00:50:C2:7A:10:11"
    QString Barcode; // what the barcode encodes: the MAC as the MAC label writes it
    QString Firmware;
    QString LastSeen; // local time, "2026-12-17 09:02"; empty when never seen
    QString Note;
    bool SeenThisVisit = false;
};

struct TReportCount
{
    QString Label;
    int Count = 0;
};

// One device type of the site: how many devices, and on which firmware.
struct TReportType
{
    QString TypeName;
    int Devices = 0;
    QList<TReportCount> Firmware; // most devices first
};

struct TReportChange
{
    QString Time;   // local time, "2026-12-17 09:02"
    QString Kind;   // "Upgrade", "Settings", ...
    QString Device; // the name, or the MAC when the device has none
    QString Mac;
    QString IP;
    QStringList Details; // one line each: versions and outcome, the file and its hash, a setting
    QString Technician;
};

struct TSiteReport
{
    QString SiteName;
    QString Date; // the day of the report, "2026-12-17"
    QString Technician;
    QString ProgramVersion;
    QString Period; // "Changes since 2026-12-17 00:00"
    QList<TReportType> Types;
    QList<TReportDevice> Devices; // by type, then name, then MAC; replaced devices left out
    QList<TReportDevice> NotSeen; // the devices that did not answer since the visit began
    QList<TReportChange> Changes; // oldest first
};

TSiteReport BuildSiteReport(const TSite &site, const TReportOptions &options);

// One self-contained HTML page: its styles and barcodes inline, no script, no outside reference.
QByteArray FormatSiteReportHtml(const TSiteReport &report);

// The column titles of the device table, shared by the PDF and the HTML.
QStringList ReportDeviceColumns();
QStringList ReportChangeColumns();
