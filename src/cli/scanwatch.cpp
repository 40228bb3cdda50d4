#include "cli/scanwatch.h"

#include "cli/commandrun.h"
#include "cli/scanverb.h"
#include "cli/sitescan.h"
#include "core/devices/scansummary.h"
#include "core/locator/udplocatortransport.h"
#include "core/process/signalwatch.h"
#include "core/site/sitecompare.h"
#include "core/site/siteorlist.h"
#include "core/site/sitewatch.h"
#include "core/text/controlcharacters.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

enum class TScanEnd
{
    Done,
    Failed,
    Interrupted
};

// One scan that a signal may cut short: the command is abandoned at once rather than after its
// last wait, so Ctrl+C does not hang for the length of a scan.
// `failure` says why a scan failed, as the user reads it.
TScanEnd InterruptibleScan(const CliArguments &args, TSignalWatch &interrupts, TDeviceList &devices,
                           TCommandOutcome &outcome, QString &failure)
{
    TLocatorThread *created = NewLocatorCommand(args.SendWait);
    if (!args.Interfaces.isEmpty()) {
        QStringList addresses;
        QString error;
        if (!TUdpLocatorTransport::ResolveAdapters(args.Interfaces, addresses, error)) {
            created->Abandon();
            failure = error;
            return TScanEnd::Failed;
        }
        created->SetSendAddresses(addresses);
    }
    QPointer<TLocatorThread> command = created;
    created->PrepareScan(
        [&devices](const TAnswerList &answers) { devices.AnswersArrived(answers); });
    TScanEnd end = TScanEnd::Done;
    QEventLoop loop;
    QObject::connect(created, &ILocatorCommand::Terminated, &loop,
                     [&](const TCommandOutcome &ended) {
                         outcome = ended;
                         loop.quit();
                     });
    QObject::connect(&interrupts, &TSignalWatch::TerminationRequested, &loop, [&] {
        end = TScanEnd::Interrupted;
        if (command)
            command->Abandon();
        loop.quit();
    });
    created->Start();
    loop.exec();
    // The abandoned command ends its thread and then deletes itself; the program must not
    // end under it.
    for (;;) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!command)
            break;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (end == TScanEnd::Interrupted)
        return end;
    if (outcome.Failed()) {
        failure = outcome.Message;
        return TScanEnd::Failed;
    }
    return TScanEnd::Done;
}

// False when the pause was interrupted.
bool Pause(TSignalWatch &interrupts, int seconds)
{
    bool interrupted = false;
    QEventLoop loop;
    QTimer::singleShot(std::chrono::seconds(seconds), &loop, &QEventLoop::quit);
    QObject::connect(&interrupts, &TSignalWatch::TerminationRequested, &loop, [&] {
        interrupted = true;
        loop.quit();
    });
    loop.exec();
    return !interrupted;
}

} // namespace

int RunScanWatch(const CliArguments &args, QTextStream &out, QTextStream &err)
{
    if (!CheckScanSite(args.SiteFile, err))
        return CliExit::Usage;
    TSignalWatch interrupts;
    TSiteWatch watch(true);
    bool scanned = false;
    bool failing = false;
    const auto print = [&out](const QJsonObject &line) {
        out << QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)) << u'\n';
    };
    const auto now = [] { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); };
    for (;;) {
        TDeviceList devices;
        TCommandOutcome outcome;
        QString failure;
        switch (InterruptibleScan(args, interrupts, devices, outcome, failure)) {
        case TScanEnd::Interrupted:
            return CliExit::Done;
        case TScanEnd::Failed:
            // The command's own message carries its prefix; the adapter's does not.
            err << (outcome.Failed() ? QString() : u"marivolen-cli: "_s)
                << ReplaceControlCharacters(failure) << Qt::endl;
            // A watch that never saw the network is set up wrong: say so at once. Later, an
            // adapter that drops for a moment must not end a watch meant to run all day; a
            // failed scan saw nothing, so it counts for no device as a missed scan either.
            if (!scanned)
                return CliExit::ConnectionError;
            failing = true;
            print({{u"event"_s, u"scanFailed"_s}, {u"time"_s, now()}, {u"error"_s, failure}});
            out.flush();
            if (!Pause(interrupts, args.IntervalSeconds))
                return CliExit::Done;
            continue;
        case TScanEnd::Done:
            break;
        }
        scanned = true;
        if (failing) {
            failing = false;
            print({{u"event"_s, u"scanResumed"_s}, {u"time"_s, now()}});
        }
        const auto events = watch.ScanEnded(SiteDevicesOf(devices.Devices(), outcome.SentFrom),
                                            QDateTime::currentDateTimeUtc());
        for (const TWatchEvent &event : events)
            print(WatchEventJson(event));
        // A site that cannot be written this time (a colleague holds its lock) is written at
        // the next scan: the watch goes on, and says so.
        if (!args.SiteFile.isEmpty()) {
            // A device is missing from the site's history only once the watch calls it gone:
            // one lost answer is no absence.
            const auto mayBeBack = [&watch](quint64 mac) { return watch.IsMissing(mac); };
            if (const auto error =
                    RecordScanInSite(args, devices.Devices(), outcome.SentFrom, mayBeBack)) {
                err << u"marivolen-cli: "_s << *error << Qt::endl;
                print({{u"event"_s, u"siteNotSaved"_s}, {u"time"_s, now()}, {u"error"_s, *error}});
            }
        }
        // Each line goes out as it happens: a reader of the pipe acts on it at once.
        out.flush();
        if (!Pause(interrupts, args.IntervalSeconds))
            return CliExit::Done;
    }
}

int RunScanCompare(const CliArguments &args, QTextStream &out, QTextStream &err)
{
    const TSiteOrListLoad saved = LoadSiteOrList(args.CompareFile);
    if (saved.Error) {
        err << u"marivolen-cli: "_s << *saved.Error << Qt::endl;
        return CliExit::CompareTrouble;
    }
    if (saved.Notice)
        err << u"marivolen-cli: "_s << *saved.Notice << Qt::endl;
    if (!CheckScanSite(args.SiteFile, err))
        return CliExit::CompareTrouble;
    TDeviceList devices;
    TCommandOutcome outcome;
    if (!ScanDevices(args, devices, err, &outcome))
        return CliExit::CompareTrouble;
    const TSiteComparison comparison =
        CompareWithSite(saved.Site, SiteDevicesOf(devices.Devices(), outcome.SentFrom));
    if (args.Json)
        out << QString::fromUtf8(
            QJsonDocument(ComparisonJson(comparison)).toJson(QJsonDocument::Indented));
    else
        out << FormatComparison(comparison);
    out.flush();
    err << FormatScanSummary(SummarizeScan(outcome, devices)) << Qt::endl;
    // The comparison is made against the site as it was before this scan is recorded in it.
    if (!args.SiteFile.isEmpty()) {
        if (const auto error = RecordScanInSite(args, devices.Devices(), outcome.SentFrom)) {
            err << u"marivolen-cli: "_s << *error << Qt::endl;
            return CliExit::CompareNotWritten;
        }
    }
    // A comparison nobody could read says neither "same" nor "differs": a script that acts on
    // 0 or 1 must not act on it.
    if (out.status() != QTextStream::Ok)
        return CliExit::CompareNotWritten;
    return comparison.IsEmpty() ? CliExit::Done : CliExit::Differs;
}
