#include "core/transfer/ftpclient.h"

#include "core/logging/logcategories.h"
#include "core/text/controlcharacters.h"
#include "core/transfer/adapterpin.h"
#include "core/transfer/curleasy.h"
#include "core/transfer/progresswatch.h"
#include "core/transfer/uploadsource.h"

#include <QHostAddress>

#include <cctype>

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <sys/socket.h>
#endif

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

// libcurl keeps only the first error text of a step, and opening the listening socket of
// active mode records one that does not fail anything; a real failure after it would be shown
// under that text ("sa_addr inet_ntop() failed with errno 97: ...").
bool IsStaleCurlError(const char *text)
{
    return QByteArrayView(text).startsWith("sa_addr inet_ntop()");
}

QString MaskPassword(QString text, const QString &password)
{
    if (!password.isEmpty())
        text.replace(password, u"***"_s);
    return text;
}

// libcurl takes some of its time limits in whole seconds; a shorter stall still waits one.
long WholeSeconds(int milliseconds)
{
    return std::max(1L, long((milliseconds + 999) / 1000));
}

} // namespace

struct TFtpClient::TSession
{
    TCurlEasy Handle;
    QByteArray BaseUrl;
    QByteArray LocalAddress;
    QString Password;
    // The control connection's peer: the only address a data connection may come from.
    QHostAddress Device;
    // The adapter of LocalAddress, which every socket of the session is pinned to.
    TAdapter Adapter;
    char CurlError[CURL_ERROR_SIZE] = {};

    // What the server said during the current step. libcurl reports a refusal only by its
    // code ("Access denied: 530"); the user needs the server's own words.
    QByteArray LastVerb;
    QByteArray LastReply;
    QByteArray DeleteReply;
    QByteArray PendingLine;
    QByteArray Listing;
    bool ListingTooLong = false;
    QString RefusedPeer;

    void BeginStep()
    {
        CurlError[0] = '\0';
        LastVerb.clear();
        LastReply.clear();
        DeleteReply.clear();
        PendingLine.clear();
        Listing.clear();
        ListingTooLong = false;
        RefusedPeer.clear();
    }

    void TakeReplyLine(QByteArrayView line)
    {
        line = line.trimmed();
        qCDebug(lcFtp).noquote() << u"<- "_s +
                                        ReplaceControlCharacters(MaskPassword(
                                            QString::fromLatin1(line.toByteArray()), Password));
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
            const QString line = session->LastVerb == "PASS"
                                     ? u"PASS ***"_s
                                     : QString::fromLatin1(bytes.trimmed().toByteArray());
            qCDebug(lcFtp).noquote()
                << u"-> "_s + ReplaceControlCharacters(MaskPassword(line, session->Password));
        } else if (type == CURLINFO_HEADER_IN) {
            session->PendingLine += bytes;
            qsizetype end;
            while ((end = session->PendingLine.indexOf('\n')) >= 0) {
                session->TakeReplyLine(QByteArrayView(session->PendingLine).first(end));
                session->PendingLine.remove(0, end + 1);
            }
        } else if (type == CURLINFO_TEXT && lcFtp().isDebugEnabled()) {
            qCDebug(lcFtp).noquote() << ReplaceControlCharacters(MaskPassword(
                QString::fromLatin1(bytes.trimmed().toByteArray()), session->Password));
        }
        return 0;
    }

    static size_t OnListing(char *data, size_t size, size_t count, void *self)
    {
        auto *session = static_cast<TSession *>(self);
        const qsizetype bytes = qsizetype(size * count);
        if (session->Listing.size() + bytes > MaxNameListBytes) {
            session->ListingTooLong = true;
            return 0; // ends the transfer
        }
        session->Listing.append(data, bytes);
        return size * count;
    }

    // Both the control connection and the port a data connection comes to (active mode) go
    // through the chosen adapter; a connection accepted on the port inherits the pin.
    static curl_socket_t OnOpenSocket(void *self, curlsocktype, curl_sockaddr *address)
    {
        auto *session = static_cast<TSession *>(self);
        const curl_socket_t socket =
            ::socket(address->family, address->socktype, address->protocol);
        if (socket == CURL_SOCKET_BAD)
            return socket;
        QString problem;
        if (!PinSocket(qintptr(socket), session->Adapter, problem))
            qCDebug(lcFtp).noquote() << problem;
        return socket;
    }

    // In active mode the server connects to a port we listen on, and anybody on the network
    // could connect first: take the file or feed a forged name list. Only the device may.
    static int OnSocketOptions(void *self, curl_socket_t socket, curlsocktype purpose)
    {
        if (purpose != CURLSOCKTYPE_ACCEPT)
            return CURL_SOCKOPT_OK;
        auto *session = static_cast<TSession *>(self);
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        if (::getpeername(socket, reinterpret_cast<sockaddr *>(&peer), &length) != 0) {
            session->RefusedPeer = u"an unknown address"_s;
            return CURL_SOCKOPT_ERROR;
        }
        const QHostAddress address(reinterpret_cast<const sockaddr *>(&peer));
        if (!session->Device.isNull() &&
            address.isEqual(session->Device, QHostAddress::ConvertV4MappedToIPv4)) {
            qCDebug(lcFtp).noquote() << u"data connection from "_s + address.toString();
            return CURL_SOCKOPT_OK;
        }
        session->RefusedPeer = address.toString();
        qCDebug(lcFtp).noquote() << u"refused a data connection from "_s + session->RefusedPeer;
        return CURL_SOCKOPT_ERROR;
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
    session->Password = m_login.Password;
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_login.User.constData());
    const QByteArray password = m_login.Password.toLatin1();
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    if (!m_localAddress.isEmpty()) {
        session->LocalAddress = "host!" + m_localAddress.toLatin1();
        curl_easy_setopt(curl, CURLOPT_INTERFACE, session->LocalAddress.constData());
        session->Adapter = AdapterOf(QHostAddress(m_localAddress));
        curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &TSession::OnOpenSocket);
        curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, session.get());
    }
    // Active mode: the server connects back to the address the control connection uses.
    curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPRT, 0L);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, &TSession::OnSocketOptions);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, session.get());
    // Names are used as they are, in the folder the login starts in: no CWD.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    // A device that hangs must not hold the user forever: no wait of any step, for the
    // connection, for a reply, for the server's data connection or for the next bytes, lasts
    // longer than the stall time-out (the progress watch of Perform covers the rest).
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(m_stallTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, long(m_stallTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, WholeSeconds(m_stallTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, WholeSeconds(m_stallTimeoutMs));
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
    char *peer = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_PRIMARY_IP, &peer) == CURLE_OK && peer)
        m_session->Device = QHostAddress(QString::fromLatin1(peer));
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

QString TFtpClient::RemoteNameProblem(const QString &name)
{
    // A line break would end the command and start another of the sender's choosing.
    if (name.contains(u'\r') || name.contains(u'\n') || name.contains(QChar(0)))
        return u"a remote name holds no line break"_s;
    if (QString::fromLatin1(RemoteNameBytes(name)) != name)
        return u"the device's code page (Latin-1) cannot write it"_s;
    return {};
}

bool TFtpClient::Delete(const QString &remoteName, QString &error)
{
    if (!RequireSession(error))
        return false;
    if (const QString problem = RemoteNameProblem(remoteName); !problem.isEmpty()) {
        error = Outward(u"Cannot delete \"%1\": %2"_s.arg(remoteName, problem));
        return false;
    }
    const QByteArray name = RemoteNameBytes(remoteName);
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
        error = Outward(m_session->DeleteReply.isEmpty()
                            ? u"No reply to the delete of \"%1\""_s.arg(remoteName)
                            : QString::fromLatin1(m_session->DeleteReply));
        ok = false;
    }
    return ok;
}

bool TFtpClient::Put(const QString &localFile, const QString &remoteName, QString &error)
{
    if (!RequireSession(error))
        return false;
    if (const QString problem = RemoteNameProblem(remoteName); !problem.isEmpty()) {
        error = Outward(u"Cannot send \"%1\": %2"_s.arg(remoteName, problem));
        return false;
    }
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
    if (!m_session)
        return;
    // Left to the cleanup of the handle, the goodbye would be said by libcurl's own closing
    // handle: with the last step's response time-out (the whole stall time) and deaf to a
    // cancel. A last step without a body on a connection that may not be kept sends no command
    // of its own; closing the connection at its end says QUIT under this client's closing
    // wait and progress watch.
    CURL *curl = m_session->Handle.get();
    curl_socket_t control = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &control) == CURLE_OK &&
        control != CURL_SOCKET_BAD) {
        curl_easy_setopt(curl, CURLOPT_URL, m_session->BaseUrl.constData());
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, WholeSeconds(m_closingTimeoutMs));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(m_closingTimeoutMs));
        m_session->BeginStep();
        TProgressWatch watch(m_events, m_closingTimeoutMs);
        watch.Attach(curl);
        const CURLcode result = curl_easy_perform(curl);
        if (result != CURLE_OK)
            qCDebug(lcFtp).noquote()
                << u"closing: "_s + (watch.WasCancelled()
                                         ? CancelledText()
                                         : QString::fromUtf8(curl_easy_strerror(result)));
    }
    m_session.reset();
}

bool TFtpClient::RequireSession(QString &error) const
{
    if (m_session)
        return true;
    error = u"Not connected to %1"_s.arg(m_host);
    return false;
}

QString TFtpClient::Outward(QString text) const
{
    return ReplaceControlCharacters(MaskPassword(std::move(text), m_login.Password));
}

bool TFtpClient::Perform(const TUploadSource *source, QString &error)
{
    TSession &session = *m_session;
    session.BeginStep();
    TProgressWatch watch(m_events, m_stallTimeoutMs);
    watch.Attach(session.Handle.get());
    const CURLcode result = curl_easy_perform(session.Handle.get());
    if (result == CURLE_OK)
        return true;
    const bool timedOut = watch.HasStalled() || result == CURLE_OPERATION_TIMEDOUT ||
                          result == CURLE_FTP_ACCEPT_TIMEOUT;
    if (watch.WasCancelled())
        error = CancelledText();
    else if (!session.RefusedPeer.isEmpty())
        error = u"Refused a data connection from %1: only the device at %2 may connect"_s.arg(
            session.RefusedPeer, session.Device.toString());
    else if (session.ListingTooLong)
        error = u"The name list of the device at %1 is longer than %2 bytes"_s.arg(m_host).arg(
            MaxNameListBytes);
    else if (source && !source->ReadError().isEmpty())
        error = source->ReadError();
    else if (timedOut)
        error = u"Timed out: the FTP server at %1 made no progress for %2 s%3"_s.arg(
            m_host, QString::number(WholeSeconds(m_stallTimeoutMs)),
            session.LastVerb.isEmpty()
                ? QString()
                : u" (after %1)"_s.arg(QString::fromLatin1(session.LastVerb)));
    else if (IsRefusal(session.LastReply))
        error = QString::fromLatin1(session.LastReply);
    else if (session.CurlError[0] != '\0' && !IsStaleCurlError(session.CurlError))
        error = QString::fromUtf8(session.CurlError);
    else
        error = QString::fromUtf8(curl_easy_strerror(result));
    error = Outward(error);
    qCDebug(lcFtp).noquote() << u"failed: "_s + error;
    return false;
}
