#pragma once

#include "core/transfer/transferevents.h"

#include <QString>

// Sends files to a device's TFTP server: write requests in octet mode asking for 1500-byte
// blocks, from the local address given (the adapter on which the device answered). One client
// per command; Put may be called more than once. Runs on the calling thread, no event loop.
class TTftpClient
{
public:
    explicit TTftpClient(QString host, quint16 port = 69);

    void SetEvents(TTransferEvents events) { m_events = std::move(events); }
    // How long a put waits for the next block's acknowledgement before it gives up.
    void SetReceiveTimeout(int ms) { m_receiveTimeoutMs = ms; }
    // The local address the datagrams leave from; empty leaves the choice to the system.
    void SetLocalAddress(QString ip) { m_localAddress = std::move(ip); }

    // Sends localFile under remoteName. False with error set to the cause: the server's own
    // error text, the time-out, a file that cannot be read or that changed size meanwhile.
    bool Put(const QString &localFile, const QString &remoteName, QString &error);

private:
    QString m_host;
    quint16 m_port;
    TTransferEvents m_events;
    int m_receiveTimeoutMs = 4000;
    QString m_localAddress;
};
