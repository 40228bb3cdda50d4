// Uploads one file with our TFTP or FTP client and prints what it cost on one line:
//   seconds=S bytes=N rss-before-kib=R peak-rss-kib=P
// R is the resident size just before the upload, P the process's peak afterwards, so P - R is
// what the upload itself added. Run it through run-transfer-bench.sh.
//
//   transferbench tftp|ftp HOST FILE
#include "core/transfer/curleasy.h"
#include "core/transfer/ftpclient.h"
#include "core/transfer/ftplogins.h"
#include "core/transfer/tftpclient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

qint64 StatusKib(const QByteArray &field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(QByteArray(field + ':')))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 4 || (args[1] != u"tftp"_s && args[1] != u"ftp"_s)) {
        err << "usage: transferbench tftp|ftp HOST FILE\n";
        return 2;
    }
    const QString &host = args[2];
    const QString &file = args[3];

    const qint64 rssBefore = StatusKib("VmRSS");
    QElapsedTimer timer;
    QString error;
    bool ok = false;
    double seconds = 0;
    if (args[1] == u"tftp"_s) {
        TTftpClient client(host);
        timer.start();
        ok = client.Put(file, u"/"_s, error);
        seconds = double(timer.nsecsElapsed()) / 1e9;
    } else {
        TFtpClient client(host, FtpLoginB());
        // libcurl's global set-up (its TLS library's included) is done once per process, before
        // curl's own clock starts: not here either.
        NewCurlEasy(error);
        timer.start();
        ok = client.Connect(error) && client.Put(file, u"bench.bin"_s, error);
        // From the connection to the stored file's reply, as curl's time_total counts it: the
        // goodbye that follows is no part of the upload.
        seconds = double(timer.nsecsElapsed()) / 1e9;
        client.Disconnect();
    }
    if (!ok) {
        err << "transferbench: " << error << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "seconds=" << seconds << " bytes=" << QFileInfo(file).size()
                        << " rss-before-kib=" << rssBefore << " peak-rss-kib=" << StatusKib("VmHWM")
                        << Qt::endl;
    return 0;
}
