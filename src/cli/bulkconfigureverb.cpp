/*
 * Runs `configure --from`, which changes the settings of many devices from one CSV file. It reads
 * and parses the file, reads the remembered devices of --site, scans, builds one TBulkRow per line
 * from the file and the scan, and checks the plan. A flagged plan or --dry-run is only printed.
 * Otherwise a TBulkConfigureJob runs inside a local QEventLoop until its Finished signal, while
 * lambdas report progress and interrupts on err. Every refusal (file, site, plan, adapters)
 * returns before the job starts, so no settings go out unless all of them pass. The outcomes are
 * then printed and recorded in the site.
 */
#include "cli/bulkconfigureverb.h"

#include "cli/commandrun.h"
#include "cli/scanverb.h"
#include "cli/siterecord.h"
#include "core/config/bulkcsv.h"
#include "core/config/bulkjob.h"
#include "core/config/bulkreport.h"
#include "core/config/settingsevents.h"
#include "core/locator/locatordatagram.h"
#include "core/locator/udplocatortransport.h"
#include "core/process/signalwatch.h"
#include "core/site/sitefile.h"
#include "core/text/controlcharacters.h"
#include "core/text/mactext.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The plan or its result as aligned columns: line, MAC, name, address change, then the
// outcome with its reason, or the check.
QString FormatRows(const QList<TBulkRow> &rows, bool done)
{
    // The last column is never padded (the loop below stops one short), so no line ends in spaces.
    constexpr int Columns = 5;
    // The header row goes into the table first so that the widths also cover the header texts.
    QList<std::array<QString, Columns>> table;
    table.append({u"Line"_s, u"MAC Address"_s, u"Name"_s, u"IP Address"_s,
                  done ? u"Outcome"_s : u"Check"_s});
    for (const TBulkRow &row : rows) {
        QString last;
        if (done)
            last = BulkOutcomeText(row.Outcome) +
                   (row.Reason.isEmpty() ? QString() : u" ("_s + row.Reason + u')');
        else if (!row.Flags.isEmpty())
            last = row.Flags.join(u"; "_s);
        else if (row.After >= 0)
            last = u"ok, after line %1"_s.arg(rows.at(row.After).Line);
        else
            last = u"ok"_s;
        // The device name and the last cell go through ReplaceControlCharacters before the widths
        // are measured, so they print on their own line and keep the alignment.
        table.append({QString::number(row.Line), MacToText(u":"_s, row.Device.MAC),
                      ReplaceControlCharacters(row.Device.Options[OptionSlot::DeviceName].toText()),
                      BulkAddressChangeText(row), ReplaceControlCharacters(last)});
    }
    // Each width starts at zero and becomes the longest text of its column. For example, the
    // header "Line" (4) against line numbers up to "120" (3) gives a width of 4.
    std::array<qsizetype, Columns> widths{};
    for (const auto &line : table) {
        for (int c = 0; c < Columns; ++c)
            widths[c] = std::max(widths[c], line[c].size());
    }
    QString text;
    for (const auto &line : table) {
        QString out;
        for (int c = 0; c < Columns - 1; ++c)
            out += line[c].leftJustified(widths[c]) + u"  "_s;
        text += out + line[Columns - 1] + u'\n';
    }
    return text;
}

void PrintRows(const QList<TBulkRow> &rows, bool done, const CliArguments &args, qint64 elapsed,
               QTextStream &out)
{
    if (args.Json) {
        // elapsedMs is added only to a finished run's result, so the JSON of a plan has no timing.
        QJsonObject result{{u"devices"_s, BulkReportJson(rows)}, {u"dryRun"_s, args.DryRun}};
        if (done)
            result.insert(u"elapsedMs"_s, elapsed);
        out << QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Indented));
    } else {
        out << FormatRows(rows, done);
    }
    // Flushed so that the rows are written before the err lines that follow them.
    out.flush();
}

// The remembered devices of --site; nothing when it was not given. A missing file is an error
// here, not a first visit: the site is only read, and a misspelt name would check nothing.
bool ReadRemembered(const QString &path, QList<TSiteDevice> &remembered, QTextStream &err)
{
    // No --site given: the list stays empty and the plan is checked against the scan alone.
    if (path.isEmpty())
        return true;
    if (!QFile::exists(path)) {
        err << u"marivolen-cli: The site \"%1\" could not be read: there is no such file."_s.arg(
                   QDir::toNativeSeparators(path))
            << Qt::endl;
        return false;
    }
    // An Error refuses the site. A Notice is only printed, and the site is still used.
    TSiteLoad load = LoadSiteFile(path);
    if (load.Error) {
        err << u"marivolen-cli: "_s << *load.Error << Qt::endl;
        return false;
    }
    if (load.Notice)
        err << u"marivolen-cli: "_s << *load.Notice << Qt::endl;
    // Only the device values are kept; the map keys are not needed for the check.
    remembered = load.Site.Devices().values();
    return true;
}

} // namespace

int RunBulkConfigureVerb(const CliArguments &args, QTextStream &out, QTextStream &err)
{
    QFile file(args.FromFile);
    // An unreadable file is a usage error (exit 2), reported before any scan.
    if (!file.open(QIODevice::ReadOnly)) {
        err << u"marivolen-cli: cannot read "_s << args.FromFile << u": "_s << file.errorString()
            << Qt::endl;
        return CliExit::Usage;
    }
    // The whole file is read into memory and parsed at once. A parse error is shown through
    // FormatBulkCsvError with the file's name.
    const TBulkCsv csv = ReadBulkCsv(file.readAll());
    if (csv.Error) {
        err << u"marivolen-cli: "_s << FormatBulkCsvError(args.FromFile, *csv.Error) << Qt::endl;
        return CliExit::Usage;
    }
    // Read-only columns are named on err but do not refuse the file.
    if (!csv.IgnoredColumns.isEmpty())
        err << args.FromFile << u": read-only columns ignored: "_s
            << csv.IgnoredColumns.join(u", "_s) << Qt::endl;

    QList<TSiteDevice> remembered;
    // The site is read before the scan, so a bad --site fails without touching the network.
    if (!ReadRemembered(args.SiteFile, remembered, err))
        return CliExit::Usage;

    TDeviceList devices;
    // A failed scan is a connection error (exit 1); the plan needs the scanned devices.
    if (!ScanDevices(args, devices, err))
        return CliExit::ConnectionError;
    QList<TBulkRow> rows;
    // A non-empty result refuses the file against the scan and is reported like a file error (exit
    // 2).
    if (const auto missing = PlanFromBulkCsv(csv, devices, rows)) {
        err << u"marivolen-cli: "_s << FormatBulkCsvError(args.FromFile, *missing) << Qt::endl;
        return CliExit::Usage;
    }
    // Sets the Flags of rows against both the scanned and the remembered devices.
    CheckBulkPlan(rows, devices.Devices(), remembered);
    // This summary goes on err only in text mode, so JSON output stays a single object.
    if (!args.SiteFile.isEmpty() && !args.Json)
        err << u"Checked against the %1 remembered devices of %2"_s.arg(remembered.size())
                   .arg(QDir::toNativeSeparators(args.SiteFile))
            << Qt::endl;
    // A plan that is not ready is printed with its checks. Each flagged row is repeated as
    // FILE:LINE: flags, and the run ends with exit 2.
    if (!BulkPlanReady(rows)) {
        PrintRows(rows, false, args, 0, out);
        for (const TBulkRow &row : rows) {
            if (!row.Flags.isEmpty())
                err << u"marivolen-cli: "_s << args.FromFile << u':' << row.Line << u": "_s
                    << row.Flags.join(u"; "_s) << Qt::endl;
        }
        err << u"marivolen-cli: nothing sent; change the file so that no line is flagged"_s
            << Qt::endl;
        return CliExit::Usage;
    }
    // A dry run prints the checked plan and exits 0 without sending.
    if (args.DryRun) {
        PrintRows(rows, false, args, 0, out);
        return CliExit::Done;
    }

    QStringList sendAddresses;
    // The adapters of --interface become send addresses once, before the job. A name that cannot
    // be resolved is a usage error.
    if (!args.Interfaces.isEmpty()) {
        QString error;
        if (!TUdpLocatorTransport::ResolveAdapters(args.Interfaces, sendAddresses, error)) {
            err << u"marivolen-cli: "_s << error << Qt::endl;
            return CliExit::Usage;
        }
    }
    TBulkJobOptions options;
    // --wait is in seconds and the job takes milliseconds: 30 becomes 30000.
    options.ConfirmWaitMs = args.ConfirmWaitSeconds * 1000;
    // Each call builds a fresh command for the transport it is given. sendAddresses is copied into
    // the lambda, while args is taken by reference; args outlives the job.
    const auto createCommand = [&args, sendAddresses](const TLocatorTransportFactory &transport) {
        TLocatorThread *command = NewLocatorCommand(args.SendWait);
        command->SetTransportFactory(transport);
        // A settings command replaces these with its device's own adapter.
        if (!sendAddresses.isEmpty())
            command->SetSendAddresses(sendAddresses);
        return static_cast<ILocatorCommand *>(command);
    };
    TBulkConfigureJob job(rows, createCommand, options);
    QEventLoop loop;
    // The local loop runs until the job finishes, and only Finished quits it.
    QObject::connect(&job, &TBulkConfigureJob::Finished, &loop, &QEventLoop::quit);
    bool sendingSaid = false;
    bool scanSaid = false;
    // A non-negative row reports a device's progress; a negative one reports the confirmation
    // scan. Each message is said at most once, and none in JSON mode.
    QObject::connect(&job, &TBulkConfigureJob::Progressed, &loop, [&](int row) {
        if (args.Json)
            return;
        if (row >= 0 && !sendingSaid && job.Rows().at(row).Outcome == TBulkOutcome::Sending) {
            err << u"Sending the settings to %1 devices, up to %2 at once"_s.arg(
                       QString::number(job.Rows().size()), QString::number(options.Parallel))
                << Qt::endl;
            sendingSaid = true;
        } else if (row < 0 && !scanSaid) {
            err << u"Scanning to confirm the settings sent"_s << Qt::endl;
            scanSaid = true;
        }
    });
    // Interrupted, the run sends nothing more but still says what became of every line.
    TSignalWatch interrupt;
    // The first termination request stops the job; later ones are ignored while it is stopping.
    // The loop still runs until Finished, so every row gets its outcome.
    QObject::connect(&interrupt, &TSignalWatch::TerminationRequested, &loop, [&] {
        if (job.IsStopping())
            return;
        err << u"Interrupted: nothing more is sent; confirming the settings sent"_s << Qt::endl;
        job.Stop();
    });
    // A job that cannot start is a usage error, and nothing is sent.
    if (!job.Start()) {
        err << u"marivolen-cli: the plan could not be started"_s << Qt::endl;
        return CliExit::Usage;
    }
    loop.exec();

    // Printed as done, with outcomes and the elapsed time, also after an interrupt.
    PrintRows(job.Rows(), true, args, job.ElapsedMs(), out);
    int applied = 0;
    for (const TBulkRow &row : job.Rows()) {
        if (row.Outcome == TBulkOutcome::Applied)
            ++applied;
    }
    // The elapsed time is shown in seconds with one decimal: 12345 ms prints as 12.3 s.
    err << u"%1 of %2 devices Applied in %3 s"_s.arg(applied)
               .arg(job.Rows().size())
               .arg(double(job.ElapsedMs()) / 1000.0, 0, 'f', 1)
        << Qt::endl;
    // The site records what was sent to each device and the devices as they were confirmed.
    const QDateTime when = QDateTime::currentDateTimeUtc();
    // The status is chosen here, 0 only when all rows are Applied and 3 otherwise. It is handed to
    // RecordRunInSite, whose return value is the exit status.
    return RecordRunInSite(args, BulkSettingsEvents(job.Rows(), CliTechnician(args), when),
                           DevicesAfterSettings(job.Rows()), when,
                           job.AllApplied() ? CliExit::Done : CliExit::NoDevice, err);
}
