// Runs several locator commands at once through one shared locator port, inside the test
// network (scripts/testnet.sh).
//
//   sessionprobe scan COUNT [--send-wait MS]
//     COUNT scans at once; prints "scan K: IP IP ..." (sorted) for each. While they run, a
//     socket of the probe's own tries the port and prints "own socket: ERROR" (or "own socket
//     opened"); once all have ended it tries again and prints "port free" or "port held: ERROR".
//   sessionprobe dropbear IP... [--send-wait MS]
//     one Dropbear command per address, all at once; prints "IP acknowledged" or
//     "IP not acknowledged" for each.
#include "core/branding/edition.h"
#include "core/locator/locatorsession.h"
#include "core/locator/locatorthread.h"
#include "core/locator/udplocatortransport.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString TryOwnSocket()
{
    TUdpLocatorTransport own;
    QString error;
    return own.Open(error) ? QString() : error;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    int sendWait = 300;
    if (const qsizetype at = args.indexOf(u"--send-wait"_s); at >= 0 && at + 1 < args.size()) {
        sendWait = args.at(at + 1).toInt();
        args.remove(at, 2);
    }
    if (args.size() < 2 || (args.first() != u"scan"_s && args.first() != u"dropbear"_s)) {
        QTextStream(stderr) << "usage: sessionprobe scan COUNT | dropbear IP...\n";
        return 2;
    }
    const bool scans = args.first() == u"scan"_s;
    const QStringList targets = scans ? QStringList(args.at(1).toInt(), QString()) : args.mid(1);

    auto session = std::make_unique<TLocatorSession>();
    QList<QStringList> found(targets.size());
    QStringList lines(targets.size());
    qsizetype running = targets.size();
    QString ownSocket;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        auto *command = new TLocatorThread;
        command->SetSendWait(sendWait);
        // The probe carries no version resource that would name an edition.
        command->SetFamily(DefaultLocatorFamily);
        command->SetTransportFactory(session->TransportFactory());
        if (scans) {
            command->PrepareScan([&, i](const TAnswerList &answers) {
                // Each device answers every scan's requests; it is listed once.
                found[i].clear();
                for (const auto &answer : answers) {
                    if (!found[i].contains(answer->PeerIP))
                        found[i].append(answer->PeerIP);
                }
                // All scans are under way by their first delivery.
                if (i == 0 && ownSocket.isNull())
                    ownSocket = TryOwnSocket();
            });
        } else {
            command->PrepareDropbear(targets.at(i));
        }
        QObject::connect(
            command, &ILocatorCommand::Terminated, &app, [&, i](const TCommandOutcome &outcome) {
                if (outcome.Failed())
                    lines[i] = u"error: "_s + outcome.Message;
                else if (scans) {
                    found[i].sort();
                    lines[i] = u"scan %1: %2"_s.arg(i).arg(found[i].join(u' '));
                } else {
                    lines[i] = targets.at(i) +
                               (outcome.Acknowledged ? u" acknowledged"_s : u" not acknowledged"_s);
                }
                if (--running == 0)
                    app.quit();
            });
        command->Start();
    }
    if (running > 0)
        QCoreApplication::exec();
    for (const QString &line : std::as_const(lines))
        out << line << '\n';
    if (scans) {
        out << (ownSocket.isEmpty() ? u"own socket opened"_s : u"own socket: "_s + ownSocket)
            << '\n';
        const QString again = TryOwnSocket();
        out << (again.isEmpty() ? u"port free"_s : u"port held: "_s + again) << '\n';
    }
    return 0;
}
