#include "core/transfer/ftpclient.h"

#include "core/transfer/curleasy.h"
#include "core/transfer/progresswatch.h"
#include "core/transfer/uploadsource.h"

#include <cctype>

using namespace Qt::StringLiterals;

namespace {

bool IsFinalReplyLine(QByteArrayView line)
{
    // "NNN text" ends a reply; "NNN-text" and lines without a code continue one.
    return line.size() >= 3 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1])) &&
           std::isdigit(uchar(line[2])) && (line.size() == 3 || line[3] == ' ');
}

bool IsRefusal(QByteArrayView reply)
{
    return !reply.isEmpty() && (reply[0] == '4' || reply[0] == '5');
}

} // namespace

struct TFtpClient::TSession
{
    TCurlEasy Handle;
    QByteArray BaseUrl;
    QByteArray LocalAddress;
    char CurlError[CURL_ERROR_SIZE] = {};

    // What the server said during the current step. libcurl reports a refusal only by its
    // code ("Access denied: 530"); the user needs the server's own words.
    QByteArray LastVerb;
    QByteArray LastReply;
    QByteArray DeleteReply;
    QByteArray PendingLine;
    QByteArray Listing;

    void BeginStep()
    {
        CurlError[0] = '\0';
        LastVerb.clear();
        LastReply.clear();
        DeleteReply.clear();
        PendingLine.clear();
        Listing.clear();
    }

    void TakeReplyLine(QByteArrayView line)
    {
        line = line.trimmed();
        if (!IsFinalReplyLine(line))
            return;
        LastReply = line.toByteArray();
        if (LastVerb == "DELE")
            DeleteReply = LastReply;
    }

    static int OnDebug(CURL *, curl_infotype type, char *data, size_t size, void *self)
    {
        auto *session = static_cast<TSession *>(self);
        const QByteArrayView bytes(data, qsizetype(size));
        if (type == CURLINFO_HEADER_OUT) {
            // Only the verb is kept: the argument of PASS is the password.
            const qsizetype space = bytes.indexOf(' ');
            session->LastVerb = (space < 0 ? bytes : bytes.first(space)).trimmed().toByteArray();
        } else if (type == CURLINFO_HEADER_IN) {
            session->PendingLine += bytes;
            qsizetype end;
            while ((end = session->PendingLine.indexOf('\n')) >= 0) {
                session->TakeReplyLine(QByteArrayView(session->PendingLine).first(end));
                session->PendingLine.remove(0, end + 1);
            }
        }
        return 0;
    }

    static size_t OnListing(char *data, size_t size, size_t count, void *self)
    {
        static_cast<TSession *>(self)->Listing.append(data, qsizetype(size * count));
        return size * count;
    }
};

TFtpClient::TFtpClient(QString host, TFtpLogin login, quint16 port)
    : m_host(std::move(host)), m_login(std::move(login)), m_port(port)
{
}

TFtpClient::~TFtpClient()
{
    Disconnect();
}

bool TFtpClient::Connect(QString &error)
{
    if (m_session)
        return true;
    auto session = std::make_unique<TSession>();
    session->Handle = NewCurlEasy(error);
    if (!session->Handle)
        return false;
    CURL *curl = session->Handle.get();
    session->BaseUrl = "ftp://" + m_host.toLatin1() + ':' + QByteArray::number(m_port) + '/';
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_login.User.constData());
    const QByteArray password = m_login.Password.toLatin1();
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    if (!m_localAddress.isEmpty()) {
        session->LocalAddress = "host!" + m_localAddress.toLatin1();
        curl_easy_setopt(curl, CURLOPT_INTERFACE, session->LocalAddress.constData());
    }
    // Active mode: the server connects back to the address the control connection uses.
    curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPRT, 0L);
    // Names are used as they are, in the folder the login starts in: no CWD.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, session->CurlError);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &TSession::OnDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, session.get());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &TSession::OnListing);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, session.get());

    // A request without a body on the start folder only connects and logs in; the connection
    // then stays with the handle, and every later step of this client reuses it.
    curl_easy_setopt(curl, CURLOPT_URL, session->BaseUrl.constData());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    m_session = std::move(session);
    if (!Perform(nullptr, error)) {
        m_session.reset();
        return false;
    }
    return true;
}

bool TFtpClient::NameList(QStringList &lines, QString &error)
{
    lines.clear();
    if (!RequireSession(error))
        return false;
    CURL *curl = m_session->Handle.get();
    curl_easy_setopt(curl, CURLOPT_URL, m_session->BaseUrl.constData());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 1L);
    const bool ok = Perform(nullptr, error);
    curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 0L);
    if (!ok)
        return false;
    QByteArray listing = m_session->Listing;
    if (listing.endsWith('\n'))
        listing.chop(1);
    if (listing.isEmpty())
        return true;
    for (QByteArray &line : listing.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(QString::fromLatin1(line));
    }
    return true;
}

bool TFtpClient::Delete(const QString &remoteName, QString &error)
{
    if (!RequireSession(error))
        return false;
    const QByteArray name = RemoteNameBytes(remoteName);
    if (name.contains('\r') || name.contains('\n')) {
        error = u"Cannot delete \"%1\": a remote name holds no line break"_s.arg(remoteName);
        return false;
    }
    CURL *curl = m_session->Handle.get();
    // The leading "*" keeps libcurl from dropping the connection when the server refuses:
    // the reply is judged here, and the session stays usable for what follows.
    const QByteArray command = "*DELE " + name;
    curl_slist *commands = curl_slist_append(nullptr, command.constData());
    curl_easy_setopt(curl, CURLOPT_URL, m_session->BaseUrl.constData());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_QUOTE, commands);
    bool ok = Perform(nullptr, error);
    curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(commands);
    if (ok && !m_session->DeleteReply.startsWith('2')) {
        error = m_session->DeleteReply.isEmpty()
                    ? u"No reply to the delete of \"%1\""_s.arg(remoteName)
                    : QString::fromLatin1(m_session->DeleteReply);
        ok = false;
    }
    return ok;
}

bool TFtpClient::Put(const QString &localFile, const QString &remoteName, QString &error)
{
    if (!RequireSession(error))
        return false;
    TUploadSource source;
    if (!source.Open(localFile, error))
        return false;
    CURL *curl = m_session->Handle.get();
    const QByteArray url = m_session->BaseUrl + RemoteNamePath(remoteName);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    source.Attach(curl);
    if (m_events.WorkBegin)
        m_events.WorkBegin(source.Size());
    const bool ok = Perform(&source, error);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
    return ok;
}

void TFtpClient::Disconnect()
{
    // Cleaning the handle up logs out (QUIT) and closes the connection it keeps.
    m_session.reset();
}

bool TFtpClient::RequireSession(QString &error) const
{
    if (m_session)
        return true;
    error = u"Not connected to %1"_s.arg(m_host);
    return false;
}

bool TFtpClient::Perform(const TUploadSource *source, QString &error)
{
    TSession &session = *m_session;
    session.BeginStep();
    TProgressWatch watch(m_events);
    watch.Attach(session.Handle.get());
    const CURLcode result = curl_easy_perform(session.Handle.get());
    if (result == CURLE_OK)
        return true;
    if (watch.WasCancelled())
        error = CancelledText();
    else if (source && !source->ReadError().isEmpty())
        error = source->ReadError();
    else if (IsRefusal(session.LastReply))
        error = QString::fromLatin1(session.LastReply);
    else if (session.CurlError[0] != '\0')
        error = QString::fromUtf8(session.CurlError);
    else
        error = QString::fromUtf8(curl_easy_strerror(result));
    if (!m_login.Password.isEmpty())
        error.replace(m_login.Password, u"***"_s);
    return false;
}
