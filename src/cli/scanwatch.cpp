#include "cli/scanwatch.h"

#include "cli/commandrun.h"
#include "cli/scanverb.h"
#include "core/devices/scansummary.h"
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
TScanEnd InterruptibleScan(const CliArguments &args, TSignalWatch &interrupts, TDeviceList &devices,
                           TCommandOutcome &outcome, QTextStream &err)
{
    TLocatorThread *created = NewLocatorCommand(args.SendWait);
    if (!LimitToInterfaces(*created, args, err)) {
        created->Abandon();
        return TScanEnd::Failed;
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
        err << ReplaceControlCharacters(outcome.Message) << Qt::endl;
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
    TSignalWatch interrupts;
    TSiteWatch watch(true);
    for (;;) {
        TDeviceList devices;
        TCommandOutcome outcome;
        switch (InterruptibleScan(args, interrupts, devices, outcome, err)) {
        case TScanEnd::Interrupted:
            return CliExit::Done;
        case TScanEnd::Failed:
            return CliExit::ConnectionError;
        case TScanEnd::Done:
            break;
        }
        const auto events = watch.ScanEnded(SiteDevicesOf(devices.Devices(), outcome.SentFrom),
                                            QDateTime::currentDateTimeUtc());
        for (const TWatchEvent &event : events)
            out << QString::fromUtf8(
                       QJsonDocument(WatchEventJson(event)).toJson(QJsonDocument::Compact))
                << u'\n';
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
    // A comparison nobody could read says neither "same" nor "differs": a script that acts on
    // 0 or 1 must not act on it.
    if (out.status() != QTextStream::Ok)
        return CliExit::CompareNotWritten;
    return comparison.IsEmpty() ? CliExit::Done : CliExit::Differs;
}
