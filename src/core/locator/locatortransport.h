#pragma once

#include "core/locator/locatordatagram.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// One datagram as it reached the locator port.
struct TReceivedDatagram
{
    QString PeerIP;
    quint16 PeerPort = 0;
    QString LocalIP; // the machine's address the datagram came in on
    quint16 LocalPort = 0;
    QByteArray Data;
};

using TDatagramHandler = std::function<void(const TReceivedDatagram &)>;
// Polled during every wait; true ends the wait at once.
using TStopCheck = std::function<bool()>;

// How a locator command reaches the network. It is created, used and destroyed on the thread
// that runs the command.
class ILocatorTransport
{
public:
    virtual ~ILocatorTransport() = default;

    // Starts listening. False with a text for the user when the port cannot be opened.
    virtual bool Open(QString &error) = 0;
    // Sends one request as a broadcast, waiting while the network cannot take it yet. False
    // with the platform's text on a real failure; false with an empty text when `stop` ended
    // the wait.
    virtual bool Broadcast(const TSendBuf &request, const TStopCheck &stop, QString &error) = 0;
    // Hands every datagram that arrives to `handler`, except those sent from one of the
    // machine's own addresses, until `deadline` or until `stop` holds. It returns on time
    // however many datagrams keep arriving.
    virtual void Receive(const QDeadlineTimer &deadline, const TDatagramHandler &handler,
                         const TStopCheck &stop) = 0;
    // Sends only from these local addresses (empty: from every connected adapter).
    virtual void LimitSendAddresses(const QStringList &addresses) = 0;
    // The local addresses requests went out from so far, with their adapters' names.
    virtual QMap<QString, QString> SentFrom() const = 0;
};

// Creates the transport of one run, on the thread of that run.
using TLocatorTransportFactory = std::function<std::unique_ptr<ILocatorTransport>()>;
