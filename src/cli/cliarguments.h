#pragma once

#include "core/config/configwriteback.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

enum class CliVerb
{
    Help,
    Scan,
    Configure,
    Dropbear,
    Label,
    Upgrade,
    Replace,
    Report,
    Version
};

// Exit status of marivolen-cli.
namespace CliExit {
inline constexpr int Done = 0;
inline constexpr int ConnectionError = 1; // also: the output could not be written
inline constexpr int Usage = 2;
inline constexpr int NoDevice = 3;          // not found, or it did not acknowledge
inline constexpr int AlreadyLogged = 4;     // label: printed, but the address was logged before
inline constexpr int NotWritten = 5;        // label: the label or the MAC log could not be written
inline constexpr int NotAllUpgraded = 1;    // upgrade: a device failed, was skipped or not verified
inline constexpr int Interrupted = 130;     // upgrade: cancelled by a second Ctrl+C or SIGTERM
inline constexpr int Differs = 1;           // scan --compare: the scan differs from the file
inline constexpr int CompareTrouble = 2;    // scan --compare: no comparison (file, connection)
inline constexpr int CompareNotWritten = 3; // scan --compare: the comparison could not be written
inline constexpr int NotReplaced = 3;       // replace: not confirmed, or not acknowledged
inline constexpr int SiteNotWritten = 5;    // replace, upgrade, configure --from: done, but the
                                            // --site could not be written
} // namespace CliExit

struct CliArguments
{
    CliVerb Verb = CliVerb::Help;
    bool Json = false;
    bool Csv = false;                  // scan: the devices as CSV
    CliVerb HelpTopic = CliVerb::Help; // help: the verb whose usage to show; Help for all
    QString IP;                        // the device of configure and dropbear
    TConfigChanges Changes;            // only what configure was given
    QString FromFile;                  // configure --from: a settings file, one line per device;
                                       // upgrade --from: a saved device list
    bool DryRun = false;               // configure --from: show the plan, send nothing
    QString SiteFile;                  // configure --from: its remembered devices hold their
                                       // addresses too, and records what was sent; replace:
                                       // the site of the old device; scan, upgrade: the site
                                       // that records what was seen or done
    quint64 OldMac = 0;                // replace: the remembered device that broke
    quint64 NewMac = 0;                // replace: the device that takes its place
    int ConfirmWaitSeconds = 30;       // configure --from, replace: how long rescans look for the
                                       // settings
    int SendWait = 1000;               // milliseconds after each send
    QString PdfFile;                   // label: a PDF file instead of the default printer;
                                       // report: the PDF to write
    QString HtmlFile;                  // report: the HTML file to write
    QDate Since;                       // report --since: the first day of the changes; null for
                                       // the visit (today)
    std::optional<QString> LogFile;    // label: the MAC log instead of the window's setting
    QStringList Interfaces;            // adapters (names or addresses) a scan is limited to
    QString File;                      // upgrade: the file to send
    QString Catalogue;                 // upgrade --catalogue: the file of each device type
    bool Yes = false;                  // upgrade: the firmware warning is accepted; replace: the
                                       // replacement is, without asking
    int FinishWait = 10000;            // upgrade: milliseconds after the done report
    QStringList To;                    // upgrade --to: the devices' addresses
    bool All = false;                  // upgrade --all: every device the scan finds
    int Parallel = 4;                  // upgrade of many: uploads at once
    bool Verify = false;               // upgrade: look for each device after its restart
    int RestartWaitSeconds = 300;      // upgrade: how long a restarting device may stay silent
    QString ExpectVersion;             // upgrade: the firmware text the file brings
    bool Force = false;                // upgrade: send to devices already at ExpectVersion
    bool Staged = false;               // upgrade: one device of each type first
    bool Watch = false;                // scan: rescan until interrupted, printing what changed
    int IntervalSeconds = 30;          // scan --watch: the pause between two scans
    QString CompareFile;               // scan: the saved list or site to compare the scan with
    QString Technician;                // --technician: the name the site's events carry; empty:
                                       // the window's setting, else the login name
    bool Verbose = false;              // every verb: diagnostics on stderr
    QString Error;                     // set when the command line is not usable

    bool IsValid() const { return Error.isEmpty(); }
    // Whether upgrade names its devices by --to, --all or --from, not by one address.
    bool IsFleet() const
    {
        return Verb == CliVerb::Upgrade && (!To.isEmpty() || All || !FromFile.isEmpty());
    }
};

// Reads a full command line, program name first. Never exits and prints nothing.
CliArguments ParseCliArguments(const QStringList &args);

// The usage of one verb, or with CliVerb::Help the general usage.
QString CliUsage(CliVerb topic = CliVerb::Help);
// The line a usage error ends with.
QString CliUsageHint();
