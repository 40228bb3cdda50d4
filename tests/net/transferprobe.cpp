// Runs the transfer clients from the command line, for the network tests and by hand inside
// the test network (scripts/testnet.sh --tftp-root/--ftp-root).
//
//   transferprobe tftp HOST FILE [--timeout MS] [--local IP] [--progress] [--stop-server-at N]
//                 [--cancel-at N] [--remote NAME] [--resize-at N:SIZE]
//   transferprobe ftp HOST a|b STEP... [--local IP] [--progress] [--cancel-at N] [--stall MS]
//     STEP: list | delete=NAME | put=FILE=NAME | delete?=NAME (a refusal is printed, not fatal)
//
// FTP logs in once with FtpLoginA or FtpLoginB as the settings give them, then runs the steps
// in order. Output: "begin SIZE" and "work COUNT" with --progress, "list LINE" per name,
// "deleted NAME", "sent NAME"; a failure prints "error: TEXT" on stderr and exits 1.
// --stop-server-at N stops the TFTP server's process group (TESTNET_TFTP_PIDS, first entry)
// once N bytes are out, and prints "silent-for MS" when the put returns: a device that stops
// answering in mid-file. --cancel-at N reports the transfer cancelled, as a quitting
// application does, once N bytes are out, and prints "cancel-took MS" when the client returns.
// TFTP sends to the remote name "/" unless --remote names another, prints "took MS" for the whole
// put when it succeeds, and with --resize-at N:SIZE makes FILE SIZE bytes long once N bytes are
// out: a file that shrinks or grows while it is sent.
// --stall MS shortens the FTP client's stall time-out, and the failure then also prints
// "failed-after MS" (from the step's start).
#include "core/transfer/ftpclient.h"
#include "core/transfer/ftplogins.h"
#include "core/transfer/tftpclient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <csignal>
#include <sys/types.h>

using namespace Qt::StringLiterals;

namespace {

struct TProbe
{
    QTextStream Out{stdout};
    QTextStream Err{stderr};
    bool Progress = false;
    qint64 CancelAt = -1;
    QElapsedTimer SinceCancel;

    TTransferEvents Events()
    {
        TTransferEvents events;
        if (Progress)
            events.WorkBegin = [this](qint64 size) { Out << "begin " << size << Qt::endl; };
        events.Work = [this](qint64 count) {
            if (Progress)
                Out << "work " << count << Qt::endl;
            if (CancelAt >= 0 && count >= CancelAt && !SinceCancel.isValid())
                SinceCancel.start();
        };
        events.Cancelled = [this] { return SinceCancel.isValid(); };
        return events;
    }

    int Fail(const QString &error);
};

int TProbe::Fail(const QString &error)
{
    if (SinceCancel.isValid())
        Out << "cancel-took " << SinceCancel.elapsed() << Qt::endl;
    Err << "error: " << error << Qt::endl;
    return 1;
}

int Usage()
{
    QTextStream(stderr) << "usage: transferprobe tftp HOST FILE [--timeout MS] [--local IP] "
                           "[--progress] [--stop-server-at N] [--cancel-at N] [--remote NAME] "
                           "[--resize-at N:SIZE]\n"
                           "       transferprobe ftp HOST a|b STEP... [--local IP] [--progress] "
                           "[--cancel-at N] [--stall MS]\n";
    return 2;
}

struct TTftpOptions
{
    int TimeoutMs = 0;
    qint64 StopAt = -1;
    QString Remote = u"/"_s;
    qint64 ResizeAt = -1;
    qint64 ResizeTo = 0;
};

int RunTftp(TProbe &probe, const QStringList &args, const QString &local, const TTftpOptions &tftp)
{
    const int timeoutMs = tftp.TimeoutMs;
    const qint64 stopAt = tftp.StopAt;
    if (args.size() != 2)
        return Usage();
    TTftpClient client(args[0]);
    client.SetLocalAddress(local);
    if (timeoutMs > 0)
        client.SetReceiveTimeout(timeoutMs);
    TTransferEvents events = probe.Events();
    QElapsedTimer silent;
    if (stopAt >= 0) {
        const pid_t server = qEnvironmentVariable("TESTNET_TFTP_PIDS").section(u' ', 0, 0).toInt();
        if (server <= 0)
            return probe.Fail(u"TESTNET_TFTP_PIDS names no server"_s);
        auto forward = events.Work;
        events.Work = [forward, server, stopAt, &silent](qint64 count) {
            if (forward)
                forward(count);
            if (count >= stopAt && !silent.isValid()) {
                ::kill(-server, SIGSTOP);
                silent.start();
            }
        };
    }
    if (tftp.ResizeAt >= 0) {
        auto forward = events.Work;
        events.Work = [forward, file = args[1], tftp, done = false](qint64 count) mutable {
            if (forward)
                forward(count);
            if (count >= tftp.ResizeAt && !done)
                done = QFile::resize(file, tftp.ResizeTo);
        };
    }
    client.SetEvents(events);
    QString error;
    QElapsedTimer took;
    took.start();
    const bool ok = client.Put(args[1], tftp.Remote, error);
    if (silent.isValid())
        probe.Out << "silent-for " << silent.elapsed() << Qt::endl;
    if (!ok)
        return probe.Fail(error);
    probe.Out << "took " << took.elapsed() << Qt::endl;
    probe.Out << "sent " << tftp.Remote << Qt::endl;
    return 0;
}

int RunFtp(TProbe &probe, const QStringList &args, const QString &local, int stallMs)
{
    if (args.size() < 2 || (args[1] != u"a"_s && args[1] != u"b"_s))
        return Usage();
    TFtpClient client(args[0], args[1] == u"a"_s ? FtpLoginA() : FtpLoginB());
    client.SetLocalAddress(local);
    client.SetEvents(probe.Events());
    if (stallMs > 0)
        client.SetStallTimeout(stallMs);
    QElapsedTimer sinceStep;
    sinceStep.start();
    const auto fail = [&](const QString &error) {
        if (stallMs > 0)
            probe.Out << "failed-after " << sinceStep.elapsed() << Qt::endl;
        return probe.Fail(error);
    };
    QString error;
    if (!client.Connect(error))
        return fail(error);
    for (const QString &step : args.sliced(2)) {
        sinceStep.start();
        const QStringList parts = step.split(u'=');
        if (parts == QStringList{u"list"_s}) {
            QStringList lines;
            if (!client.NameList(lines, error))
                return fail(error);
            for (const QString &line : lines)
                probe.Out << "list " << line << Qt::endl;
        } else if (parts.size() == 2 && parts[0] == u"delete?"_s) {
            if (client.Delete(parts[1], error))
                probe.Out << "deleted " << parts[1] << Qt::endl;
            else
                probe.Out << "not deleted " << parts[1] << ": " << error << Qt::endl;
        } else if (parts.size() == 2 && parts[0] == u"delete"_s) {
            if (!client.Delete(parts[1], error))
                return fail(error);
            probe.Out << "deleted " << parts[1] << Qt::endl;
        } else if (parts.size() == 3 && parts[0] == u"put"_s) {
            if (!client.Put(parts[1], parts[2], error))
                return fail(error);
            probe.Out << "sent " << parts[2] << Qt::endl;
        } else {
            return Usage();
        }
    }
    client.Disconnect();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().sliced(1);
    TProbe probe;
    QString local;
    TTftpOptions tftp;
    int stallMs = 0;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == u"--progress"_s)
            probe.Progress = true;
        else if (arg == u"--local"_s && hasValue)
            local = args[++i];
        else if (arg == u"--timeout"_s && hasValue)
            tftp.TimeoutMs = args[++i].toInt();
        else if (arg == u"--remote"_s && hasValue)
            tftp.Remote = args[++i];
        else if (arg == u"--resize-at"_s && hasValue) {
            const QStringList parts = args[++i].split(u':');
            if (parts.size() != 2)
                return Usage();
            tftp.ResizeAt = parts[0].toLongLong();
            tftp.ResizeTo = parts[1].toLongLong();
        } else if (arg == u"--stall"_s && hasValue)
            stallMs = args[++i].toInt();
        else if (arg == u"--cancel-at"_s && hasValue)
            probe.CancelAt = args[++i].toLongLong();
        else if (arg == u"--stop-server-at"_s && hasValue)
            tftp.StopAt = args[++i].toLongLong();
        else if (arg.startsWith(u"--"_s))
            return Usage();
        else
            positional.append(arg);
    }
    if (positional.isEmpty())
        return Usage();
    const QString mode = positional.takeFirst();
    if (mode == u"tftp"_s)
        return RunTftp(probe, positional, local, tftp);
    if (mode == u"ftp"_s)
        return RunFtp(probe, positional, local, stallMs);
    return Usage();
}
