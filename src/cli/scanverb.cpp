/*
 * Runs one network scan for the command line and prints its devices. ScanDevices builds a locator
 * command, limits it to the chosen interfaces, collects each batch of answers into the device list
 * and runs the command to its end. RunScanVerb hands --watch and --compare to their own runs.
 * Otherwise it checks the site, prints the devices as JSON, CSV or a table on stdout and the
 * summary on stderr, then records the scan in the site.
 */
#include "cli/scanverb.h"

#include "cli/commandrun.h"
#include "cli/devicetable.h"
#include "cli/scanwatch.h"
#include "cli/sitescan.h"
#include "core/devices/devicecsv.h"
#include "core/devices/devicejson.h"
#include "core/devices/scansummary.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

bool ScanDevices(const CliArguments &args, TDeviceList &devices, QTextStream &err,
                 TCommandOutcome *outcome)
{
    TLocatorThread *command = NewLocatorCommand(args.SendWait);
    if (!LimitToInterfaces(*command, args, err)) {
        // A command that will not be run is abandoned rather than left behind.
        command->Abandon();
        return false;
    }
    command->PrepareScan(
        [&devices](const TAnswerList &answers) { devices.AnswersArrived(answers); });
    const TCommandOutcome ended = RunLocatorCommand(command, err);
    // The outcome is copied out even when the scan failed, so the caller can read its message.
    if (outcome)
        *outcome = ended;
    return !ended.Failed();
}

int RunScanVerb(const CliArguments &args, QTextStream &out, QTextStream &err)
{
    if (args.Watch)
        return RunScanWatch(args, out, err);
    if (!args.CompareFile.isEmpty())
        return RunScanCompare(args, out, err);
    // The site is checked before scanning, so a refused site costs no scan.
    if (!CheckScanSite(args.SiteFile, err))
        return CliExit::Usage;
    TDeviceList devices;
    TCommandOutcome outcome;
    if (!ScanDevices(args, devices, err, &outcome))
        return CliExit::ConnectionError;
    const TScanSummary summary = SummarizeScan(outcome, devices);
    if (args.Json) {
        const QJsonObject result{
            {u"devices"_s, DeviceJsonArray(devices.Devices(), outcome.SentFrom)},
            {u"summary"_s, ScanSummaryJson(summary)}};
        out << QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Indented));
    } else if (args.Csv) {
        out << QString::fromUtf8(FormatDeviceCsv(devices.Devices(), outcome.SentFrom));
    } else {
        out << FormatDeviceTable(devices.Devices());
    }
    // stdout is flushed before the summary goes to stderr, so on a shared terminal the listing
    // comes first.
    out.flush();
    err << FormatScanSummary(summary) << Qt::endl;
    if (!args.SiteFile.isEmpty()) {
        // The listing is already out when the site cannot be saved, yet the run still exits with
        // ConnectionError.
        if (const auto error = RecordScanInSite(args, devices.Devices(), outcome.SentFrom)) {
            err << u"marivolen-cli: "_s << *error << Qt::endl;
            return CliExit::ConnectionError;
        }
    }
    return CliExit::Done;
}
