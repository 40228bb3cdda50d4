// Scans the test network once, as the main window does, and prints what it costs the caller:
// devices listed, answers taken, the longest stall of the caller's event loop and CPU time.
// Run through bench/run-scan-bench.sh, which sets up thousands of simulated devices.

#include "core/devices/devicelist.h"
#include "core/locator/locatorthread.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Period of the probe timer; any delay of a tick beyond this many ms counts as a stall.
constexpr int TickMs = 5;

// Converts a timeval to ms: 2 s and 500000 µs give 2500.0.
double cpuMs(const timeval &t)
{
    return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0;
}

struct TSimulatorCounts
{
    // Number of request lines in the log.
    int Requests = 0;
    // Sum of the answered values of those lines.
    qint64 AnswersQueued = 0;
};

// What the simulator's log says reached the devices and what they answered.
TSimulatorCounts readSimulatorLog(const QString &path)
{
    TSimulatorCounts counts;
    QFile file(path);
    // A missing or unreadable log leaves both counts at zero.
    if (!file.open(QIODevice::ReadOnly))
        return counts;
    while (!file.atEnd()) {
        // Each line is taken as one JSON object; a line that does not parse gives an empty object
        // and is skipped by the event test.
        const QJsonObject line = QJsonDocument::fromJson(file.readLine()).object();
        if (line.value(u"event"_s).toString() != u"request"_s)
            continue;
        ++counts.Requests;
        // A request line without an answered value adds 0.
        counts.AnswersQueued += line.value(u"answered"_s).toInteger();
    }
    return counts;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption expectOption(u"expect"_s, u"Devices simulated."_s, u"n"_s, u"0"_s);
    const QCommandLineOption waitOption(u"send-wait"_s, u"Wait after each send (ms)."_s, u"ms"_s,
                                        u"1000"_s);
    const QCommandLineOption familyOption(u"family"_s, u"Locator family code."_s, u"code"_s,
                                          u"0x1325"_s);
    const QCommandLineOption logOption(u"sim-log"_s, u"The simulator's log, read at the end."_s,
                                       u"file"_s);
    parser.addOptions({expectOption, waitOption, familyOption, logOption});
    parser.process(app);

    TDeviceList devices;
    qsizetype answers = 0;
    int deliveries = 0;
    QElapsedTimer clock;
    std::vector<std::pair<qint64, qsizetype>> progress; // ms, devices listed after a delivery

    auto *command = new TLocatorThread;
    command->SetSendWait(parser.value(waitOption).toInt());
    // Base 0 accepts the code in hex with 0x, in decimal or in octal with a leading 0; text that
    // does not parse gives 0.
    command->SetFamily(quint16(parser.value(familyOption).toUInt(nullptr, 0)));
    qint64 longestDeliveryUs = 0;
    // Called on each delivery with an answer list; answers keeps that list's size, not a running
    // sum, and the callback's own duration is measured to set against the stall.
    command->PrepareScan([&](const TAnswerList &list) {
        QElapsedTimer inCallback;
        inCallback.start();
        answers = qsizetype(list.size());
        ++deliveries;
        devices.AnswersArrived(list);
        // One entry per delivery: ms since the scan started and devices listed by then, used for
        // the wait lengths printed at the end.
        progress.emplace_back(clock.elapsed(), devices.size());
        longestDeliveryUs = std::max(longestDeliveryUs, inCallback.nsecsElapsed() / 1000);
    });

    // The caller's event loop: a timer that should fire every TickMs; how late it fires is
    // how long the caller could not serve its window.
    QTimer ticker;
    // A precise timer keeps the tick close to 5 ms, so lateness is not hidden by timer slack.
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(TickMs);
    QElapsedTimer sinceTick;
    qint64 longestStallUs = 0;
    qint64 longestStallAtMs = 0;
    QObject::connect(&ticker, &QTimer::timeout, &app, [&] {
        // Lateness is the time since the previous tick minus the period: a tick 42 ms after the
        // last gives a stall of 37000 µs.
        const qint64 stallUs = sinceTick.nsecsElapsed() / 1000 - TickMs * 1000;
        if (stallUs > longestStallUs) {
            longestStallUs = stallUs;
            // Records when the worst stall ended, in ms from the start of the scan.
            longestStallAtMs = clock.elapsed();
        }
        sinceTick.restart();
    });

    bool failed = false;
    qint64 dropped = 0;
    TAnswersSetAside setAside;
    QEventLoop loop;
    // The loop is the connection's context, and quitting it on Terminated is the only way
    // loop.exec returns.
    QObject::connect(command, &ILocatorCommand::Terminated, &loop,
                     [&](const TCommandOutcome &outcome) {
                         failed = outcome.Failed();
                         dropped = outcome.DroppedAnswers;
                         setAside = outcome.Counts.SetAside;
                         if (failed)
                             std::fprintf(stderr, "scan failed: %s\n", qPrintable(outcome.Message));
                         loop.quit();
                     });

    // CPU counters, the clock, the stall baseline and the ticker all start just before Start, so
    // the figures cover only the scan; the Terminated connection is made first so the end cannot
    // be missed.
    rusage before = {};
    getrusage(RUSAGE_SELF, &before);
    clock.start();
    sinceTick.start();
    ticker.start();
    command->Start();
    loop.exec();
    ticker.stop();
    const qint64 wallMs = clock.elapsed();
    rusage after = {};
    getrusage(RUSAGE_SELF, &after);
    // Runs any deletion posted with deleteLater during the scan before the figures are printed,
    // since no event loop runs after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The expected count is only printed beside the listed count, not compared.
    const qint64 expected = parser.value(expectOption).toLongLong();
    std::printf("devices listed / simulated:     %lld / %lld\n",
                static_cast<long long>(devices.size()), static_cast<long long>(expected));
    std::printf("answers in the list (received): %lld after %d deliveries\n",
                static_cast<long long>(answers), deliveries);
    if (parser.isSet(logOption)) {
        const TSimulatorCounts sim = readSimulatorLog(parser.value(logOption));
        std::printf("requests received by devices:   %d\n", sim.Requests);
        std::printf("answers sent by devices:        %lld\n",
                    static_cast<long long>(sim.AnswersQueued));
    }
    std::printf("datagrams set aside (bounded):  %lld\n", static_cast<long long>(dropped));
    // When DevicesCapped is set the device count is printed as a lower bound.
    std::printf("devices set aside, from hosts:  %s%lld, from %lld\n",
                setAside.DevicesCapped ? "at least " : "", static_cast<long long>(setAside.Devices),
                static_cast<long long>(setAside.Hosts.size()));
    std::printf("longest event-loop stall:       %.1f ms, ending at %lld ms (timer every %d ms)\n",
                double(longestStallUs) / 1000.0, static_cast<long long>(longestStallAtMs), TickMs);
    std::printf("longest answer delivery:        %.1f ms (the device list's share of a stall)\n",
                double(longestDeliveryUs) / 1000.0);
    std::printf("CPU time:                       %.0f ms user, %.0f ms system\n",
                cpuMs(after.ru_utime) - cpuMs(before.ru_utime),
                cpuMs(after.ru_stime) - cpuMs(before.ru_stime));
    std::printf("wall time:                      %lld ms\n", static_cast<long long>(wallMs));
    std::printf("peak resident memory:           %.1f MiB\n", double(after.ru_maxrss) / 1024.0);
    std::printf("wait lengths (between deliveries):");
    // Each printed wait is the gap from the previous delivery, the first measured from the start
    // of the scan: deliveries at 120 and 350 ms print 120 230.
    qint64 previousMs = 0;
    for (const auto &entry : progress) {
        std::printf(" %lld", static_cast<long long>(entry.first - previousMs));
        previousMs = entry.first;
    }
    std::printf(" ms\n");
    std::printf("listed after each delivery:    ");
    for (const auto &[ms, listed] : progress)
        std::printf(" %lld@%lldms", static_cast<long long>(listed), static_cast<long long>(ms));
    std::printf("\n");
    // Exit code 1 only when the scan reported failure; missing devices do not fail the run.
    return failed ? 1 : 0;
}
