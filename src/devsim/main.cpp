// marivolen-devsim: plays the devices of a JSON file on the locator port, so the tool can be
// tried and tested without hardware. Meant to run inside the test network (scripts/testnet.sh).

#include "core/process/signalwatch.h"
#include "devsim/simconfig.h"
#include "devsim/simlog.h"
#include "devsim/simulator.h"

#include "core/locator/locatordatagram.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSaveFile>
#include <QSet>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Prints the message on stderr with the program's prefix and returns 1, which main passes on as
// its exit status.
int failWith(const QString &message)
{
    std::fprintf(stderr, "marivolen-devsim: %s\n", qPrintable(message));
    return 1;
}

// The devices answer from their own addresses, so these must exist here. Refusing to start
// elsewhere also keeps the simulator off any real network it was started on by mistake.
QString firstForeignAddress(const QList<quint32> &addresses)
{
    // Only IPv4 addresses are kept, since the configured addresses are quint32 IPv4 values.
    QSet<quint32> local;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        bool isIPv4 = false;
        const quint32 ip = address.toIPv4Address(&isIPv4);
        if (isIPv4)
            local.insert(ip);
    }
    // Reports the first foreign address in list order, device addresses before spares; an empty
    // text means every address is local.
    for (quint32 ip : addresses) {
        if (!local.contains(ip))
            return IPToText(ip);
    }
    return {};
}

// The keys of a device's "behaviour" object, for whoever writes a --config file.
const QString BehaviourHelp = uR"(

A --config file: {"devices": [{"ip": "10.77.1.10", "mac": "00:50:C2:00:00:01",
"typeCode": "0x08050200", "settings": {"name": ..., "firmware": ..., ...},
"behaviour": {...}}, ...], "spareAddresses": [...]}. Behaviour keys (a value, or an
object of values per wire command such as {"3": true} where marked *):
  silent*               receives and logs requests, never answers
  ackFrom*              answers only from its n-th request on
  answerLimit*          answers at most this often
  broadcast             answers to 255.255.255.255
  source                "mac" (default) or "ip": the form of address it names itself by
  delayMs               answers this late
  ignoreSettings        acknowledges settings writes but keeps its own
  quietAfterSettingsMs  after it acknowledges a settings write, answers no scan for this
                        long, as one that restarts its network to take the address (0)
  scansAfterSettings    false: after it acknowledges a settings write, never answers a
                        scan again (true)
  malformed             short, protocol, reserved, truncated, zeroSource or noEndMark
  ackTags               {"3": "0xFFFD", "9": 0}: another ack tag per command, 0 for none
  absentScans           [2, 5]: scans (runs of scan requests) it sits out
  scanGapMs             the pause that begins a new scan (1500)
A device restarts after an upload once it has acknowledged the closing exchange (the
archive close for an archive type, the upload request otherwise), when it has any of:
  restartSeconds        answers nothing for this long, scans included (0)
  firmwareAfterUpgrade  the firmware text it answers with afterwards (unchanged)
  addressAfterUpgrade   the address it answers from afterwards (unchanged); it is one of
                        the addresses --list-addresses prints
  returnsAfterUpgrade   false: it never answers again (true)
A device that never acknowledges an upload: "silent": {"3": true} (the upload request;
"4" for a configuration set).)"_s;

bool writeReadyFile(const QString &path)
{
    // Written whole or not at all: the script polls for the file.
    QSaveFile file(path);
    // write returns the number of bytes written, and 6 is the length of "ready\n"; commit moves
    // the file into place only if every step succeeded, and otherwise the temporary file is
    // discarded.
    return file.open(QIODevice::WriteOnly) && file.write("ready\n") == 6 && file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"marivolen-devsim"_s);

    QCommandLineParser parser;
    // The behaviour help follows the description, so --help shows both.
    parser.setApplicationDescription(
        u"Simulates network devices that answer the locator protocol on UDP port %1."_s.arg(
            LocatorPort) +
        BehaviourHelp);
    parser.addHelpOption();
    const QCommandLineOption configOption(u"config"_s, u"The devices to simulate (JSON)."_s,
                                          u"file"_s);
    const QCommandLineOption logOption(
        u"log"_s, u"Write one JSON line per received request, settings write and restart."_s,
        u"file"_s);
    const QCommandLineOption readyOption(u"ready-file"_s,
                                         u"Create this file once the port is bound."_s, u"file"_s);
    const QCommandLineOption listOption(
        u"list-addresses"_s, u"Print the distinct device addresses and exit without binding."_s);
    parser.addOptions({configOption, logOption, readyOption, listOption});
    parser.process(app);

    // --config is needed even for --list-addresses, since that list comes from it.
    if (!parser.isSet(configOption))
        return failWith(u"--config is required"_s);
    QFile configFile(parser.value(configOption));
    if (!configFile.open(QIODevice::ReadOnly))
        return failWith(configFile.fileName() + u": "_s + configFile.errorString());
    QString error;
    const QByteArray config = configFile.readAll();
    // The spare addresses are parsed from the same bytes, and `error` is reused for both.
    auto devices = LoadSimConfig(config, &error);
    if (!devices)
        return failWith(configFile.fileName() + u": "_s + error);
    const auto spares = LoadSpareAddresses(config, &error);
    if (!spares)
        return failWith(configFile.fileName() + u": "_s + error);
    // Spare addresses follow the device addresses, with duplicates dropped and order kept. This
    // one list feeds both --list-addresses and the local-address check.
    QList<quint32> addresses = DeviceAddresses(*devices);
    for (quint32 spare : *spares) {
        if (!addresses.contains(spare))
            addresses.append(spare);
    }

    // Prints and exits before the local-address check and before binding, so it works on a host
    // that lacks the addresses.
    if (parser.isSet(listOption)) {
        for (quint32 ip : addresses)
            std::printf("%s\n", qPrintable(IPToText(ip)));
        return 0;
    }

    // Checked before the log is opened or the port bound, so a refused start leaves no log file
    // and no socket.
    if (const QString foreign = firstForeignAddress(addresses); !foreign.isEmpty())
        return failWith(
            u"device address %1 is not an address of this host; "
            "run the simulator inside the test network (scripts/testnet.sh)"_s.arg(foreign));

    TSimLog log;
    if (parser.isSet(logOption) && !log.Open(parser.value(logOption), &error))
        return failWith(parser.value(logOption) + u": "_s + error);

    // The count is taken before the devices are moved into the simulator, for the closing summary.
    const auto deviceCount = devices->size();
    TDeviceSimulator simulator(std::move(*devices), &log);
    simulator.SetSpareAddresses(*spares);
    if (!simulator.Bind(QHostAddress::AnyIPv4, LocatorPort, &error))
        return failWith(u"cannot bind UDP port %1: %2"_s.arg(LocatorPort).arg(error));

    TSignalWatch signalWatch;
    QObject::connect(&signalWatch, &TSignalWatch::TerminationRequested, &app,
                     &QCoreApplication::quit);

    // The ready file and the "ready" line on stdout come only after a successful bind, so whoever
    // waits on either can send at once.
    if (parser.isSet(readyOption) && !writeReadyFile(parser.value(readyOption)))
        return failWith(u"cannot write "_s + parser.value(readyOption));
    std::printf("ready\n");
    std::fflush(stdout);

    // Runs until a termination request quits the loop; the counters are then printed on stderr,
    // and the loop's status is the exit status.
    const int status = QCoreApplication::exec();
    std::fprintf(stderr,
                 "marivolen-devsim: %zu devices, %llu datagrams received, %llu answers sent, "
                 "%llu dropped\n",
                 deviceCount, static_cast<unsigned long long>(simulator.DatagramsReceived()),
                 static_cast<unsigned long long>(simulator.AnswersSent()),
                 static_cast<unsigned long long>(simulator.AnswersDropped()));
    return status;
}
