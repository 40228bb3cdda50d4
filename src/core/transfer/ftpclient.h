#pragma once

#include "core/transfer/ftplogin.h"
#include "core/transfer/transferevents.h"

#include <QString>
#include <QStringList>

#include <memory>

class TUploadSource;

// One FTP session with a device: a single control connection and a single login carry the
// name list, the deletes and the puts of a command. Files go in binary type over data
// connections that the server opens to us (PORT); only the device itself may open one.
class TFtpClient
{
public:
    // A step that moves no byte and gets no reply for this long has stalled: the device hung.
    static constexpr int DefaultStallTimeout = 30000;
    // More than this in a name list is no device's folder.
    static constexpr qsizetype MaxNameListBytes = qsizetype(1) << 20;

    TFtpClient(QString host, TFtpLogin login, quint16 port = 21);
    ~TFtpClient();
    TFtpClient(const TFtpClient &) = delete;
    TFtpClient &operator=(const TFtpClient &) = delete;

    void SetEvents(TTransferEvents events) { m_events = std::move(events); }
    // The local address the connections leave from; empty leaves the choice to the system.
    void SetLocalAddress(QString ip) { m_localAddress = std::move(ip); }
    // Milliseconds without progress after which a step ends as a failure; set before Connect.
    void SetStallTimeout(int milliseconds) { m_stallTimeoutMs = milliseconds; }
    // How long closing the session waits for the server's goodbye; a device that hung after a
    // failed step must not hold the user for a whole stall time-out more.
    static constexpr int DefaultClosingTimeout = 3000;
    void SetClosingTimeout(int milliseconds) { m_closingTimeoutMs = milliseconds; }

    // Connects and logs in. Every failure sets error to its cause: the server's own reply
    // line when it refused something (e.g. "530 Login incorrect."), else libcurl's text.
    // Passwords never appear in an error, and the server's words have their control
    // characters replaced.
    bool Connect(QString &error);
    // The names in the current folder, one per line as the server sent them.
    bool NameList(QStringList &lines, QString &error);
    bool Delete(const QString &remoteName, QString &error);
    // Stores localFile under remoteName, replacing a file of that name.
    bool Put(const QString &localFile, const QString &remoteName, QString &error);
    // Logs out and closes the connection; also done on destruction.
    void Disconnect();

private:
    struct TSession;
    bool Perform(const TUploadSource *source, QString &error);
    bool RequireSession(QString &error) const;
    // Why a remote name cannot go into a command line, or an empty text.
    static QString RemoteNameProblem(const QString &name);
    // A text for the user: the password masked, control characters replaced.
    QString Outward(QString text) const;

    QString m_host;
    TFtpLogin m_login;
    quint16 m_port;
    TTransferEvents m_events;
    QString m_localAddress;
    int m_stallTimeoutMs = DefaultStallTimeout;
    int m_closingTimeoutMs = DefaultClosingTimeout;
    std::unique_ptr<TSession> m_session;
};
