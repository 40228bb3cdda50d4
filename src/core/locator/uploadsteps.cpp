#include "core/locator/uploadsteps.h"

#include "core/locator/commanderror.h"
#include "core/locator/locatorrequests.h"
#include "core/locator/uploadprogress.h"
#include "core/logging/logcategories.h"
#include "core/text/controlcharacters.h"
#include "core/transfer/ftpclient.h"
#include "core/transfer/sentname.h"
#include "core/transfer/tftpclient.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString TftpRemoteName = u"/"_s;
const QString EmptyDirectoryLine = u"Empty Directory"_s;
const QString DeletingText = u"Deleting "_s;

// The context every upload step shares.
struct TUpload
{
    TLocatorExchange &Exchange;
    const TCommandRun &Parameters;
    TUploadProgress Progress;
    TCommandOutcome &Outcome;

    TTransferEvents Events()
    {
        return Progress.Events([this] { return Exchange.IsAbandoned(); });
    }

    // The transfer leaves from the address on which the device answered, as the handshake did.
    QString LocalAddress() const
    {
        return Parameters.SendAddresses.size() == 1 ? Parameters.SendAddresses.first() : QString();
    }

    // One request without options to the device, then the test of its acknowledgement.
    bool Handshake(quint8 wireCommand, quint16 ackTag)
    {
        Exchange.SendRequest(BuildHostRequest(wireCommand, Parameters.Host, Exchange.Family()));
        // Uploads at once share the locator port: other devices' acknowledgements arrive here too.
        const bool acknowledged = Exchange.HasTagFrom(ackTag, Parameters.Host, Parameters.Target);
        qCDebug(lcUpgrade).noquote() << u"request %1 to %2: %3"_s.arg(
            QString::number(wireCommand), Parameters.Host,
            acknowledged ? u"acknowledged"_s : u"not acknowledged"_s);
        return acknowledged;
    }

    // An FTP session with the device, with the login the command was given.
    std::unique_ptr<TFtpClient> Ftp()
    {
        auto client = std::make_unique<TFtpClient>(Parameters.Host, Parameters.FtpLogin);
        client->SetEvents(Events());
        client->SetLocalAddress(LocalAddress());
        client->SetStallTimeout(Parameters.StallTimeout);
        return client;
    }

    // A failed step ends the command with its cause, unless the command was abandoned.
    void Check(bool ok, const QString &error) const
    {
        if (ok)
            return;
        Exchange.ThrowIfAbandoned();
        throw TCommandError(error);
    }

    void Finish()
    {
        Progress.SetDone();
        Progress.Report();
        Exchange.Sleep(Parameters.FinishWait);
        Outcome.Finished = true;
    }
};

QString FileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

void FirmwareByTftp(TUpload &upload)
{
    if (!upload.Handshake(WireCommand::Upload, AckTag::Upload))
        return;
    upload.Outcome.Acknowledged = true;
    const QString &file = upload.Parameters.FileName;
    upload.Progress.SetText(FileNameOf(file));
    TTftpClient client(upload.Parameters.Host);
    client.SetEvents(upload.Events());
    client.SetLocalAddress(upload.LocalAddress());
    QString error;
    upload.Check(client.Put(file, TftpRemoteName, error), error);
    upload.Finish();
}

// The device takes a firmware image under one of two names, told by the image's whole path with
// its ASCII letters folded to lower case.
QString FtpFirmwareName(QString path)
{
    for (QChar &c : path) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    if (path.contains(u"image.bin"_s))
        return u"image.bin"_s;
    if (path.contains(u"rom.bin"_s))
        return u"rom.bin"_s;
    return {};
}

void FirmwareByFtp(TUpload &upload)
{
    if (!upload.Handshake(WireCommand::Upload, AckTag::UploadAlt))
        return;
    upload.Outcome.Acknowledged = true;
    const QString &file = upload.Parameters.FileName;
    const QString remote = FtpFirmwareName(file);
    if (remote.isEmpty())
        return;
    upload.Progress.SetText(FileNameOf(file));
    const auto client = upload.Ftp();
    QString error;
    upload.Check(client->Connect(error), error);
    upload.Check(client->Put(file, remote, error), error);
    client->Disconnect();
    upload.Finish();
}

// The worker's own guard, whoever prepared it: a name that would not arrive as it is, or would
// break the command that carries it, refuses the whole upload before anything goes out.
void CheckSentName(const QString &name)
{
    if (const QString problem = SentNameProblem(name); !problem.isEmpty())
        throw TCommandError(u"The file name \"%1\" cannot be sent to the device: %2."_s.arg(
            ReplaceControlCharacters(name), problem));
}

void ConfigurationByFtp(TUpload &upload)
{
    const QStringList &files = upload.Parameters.Files;
    for (const QString &path : files)
        CheckSentName(FileNameOf(path));
    if (!upload.Handshake(WireCommand::UploadConfig, AckTag::Config))
        return;
    upload.Outcome.Acknowledged = true;
    const auto client = upload.Ftp();
    QString error;
    upload.Check(client->Connect(error), error);

    QStringList present;
    upload.Check(client->NameList(present, error), error);
    if (!(present.size() == 1 && present.first() == EmptyDirectoryLine)) {
        for (const QString &name : std::as_const(present)) {
            // The name is the device's text: shown with its control characters replaced, but
            // deleted as it is (the client refuses one that would break the command).
            upload.Progress.SetText(DeletingText + ReplaceControlCharacters(name));
            upload.Progress.Report();
            upload.Check(client->Delete(name, error), error);
        }
    }
    for (const QString &path : files) {
        // The rules saw each file; one gone since is a failure, never a silent gap in the set.
        if (!QFileInfo(path).isFile())
            throw TCommandError(
                u"%1 is gone: it was there when the upgrade was checked"_s.arg(path));
        upload.Progress.SetText(FileNameOf(path));
        upload.Check(client->Put(path, FileNameOf(path), error), error);
    }
    client->Disconnect();
    upload.Finish();
}

void ArchiveByFtp(TUpload &upload)
{
    CheckSentName(FileNameOf(upload.Parameters.FileName));
    if (!upload.Handshake(WireCommand::Upload, AckTag::Upload))
        return;
    upload.Outcome.Acknowledged = true;
    const QString &file = upload.Parameters.FileName;
    const QString name = FileNameOf(file);
    upload.Progress.SetText(name);
    {
        const auto client = upload.Ftp();
        QString error;
        upload.Check(client->Connect(error), error);
        // The device may not hold an older archive of that name: no error.
        QString ignored;
        client->Delete(name, ignored);
        upload.Check(client->Put(file, name, error), error);
        client->Disconnect();
    }
    if (!upload.Handshake(WireCommand::UploadConfig, AckTag::Upload))
        return;
    if (!upload.Handshake(WireCommand::ArchiveClose, AckTag::ArchiveClose))
        return;
    upload.Finish();
}

} // namespace

void RunUploadSteps(TLocatorExchange &exchange, const TCommandRun &parameters,
                    ICommandReports &reports, TCommandOutcome &outcome)
{
    TUpload upload{exchange, parameters, TUploadProgress(reports), outcome};
    switch (parameters.Command) {
    case LocatorCommandCode::TftpUpgrade:
        FirmwareByTftp(upload);
        return;
    case LocatorCommandCode::FtpUpgrade:
        FirmwareByFtp(upload);
        return;
    case LocatorCommandCode::FtpConfig:
        ConfigurationByFtp(upload);
        return;
    case LocatorCommandCode::FtpArchive:
        ArchiveByFtp(upload);
        return;
    default:
        throw TCommandError(
            u"Unknown locator command %1"_s.arg(static_cast<int>(parameters.Command)));
    }
}
