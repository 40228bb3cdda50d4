#pragma once

#include "core/locator/locatordatagram.h"

#include <QByteArray>
#include <QString>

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

// How a locator command reaches the network. It is created, used and destroyed on the thread
// that runs the command, and hands over datagrams while that thread runs its event loop.
class ILocatorTransport
{
public:
    virtual ~ILocatorTransport() = default;

    // Starts listening. `handler` then gets every datagram except those sent from one of the
    // machine's own addresses. False with a text for the user when the port cannot be opened.
    virtual bool Open(TDatagramHandler handler, QString &error) = 0;
    // Sends one request as a broadcast. False with a text for the user on failure.
    virtual bool Broadcast(const TSendBuf &request, QString &error) = 0;
};

// Creates the transport of one run, on the thread of that run.
using TLocatorTransportFactory = std::function<std::unique_ptr<ILocatorTransport>()>;
