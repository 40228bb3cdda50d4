#pragma once

#include <QString>

class QNetworkDatagram;
class QUdpSocket;

enum class TSendResult
{
    Sent,
    TryLater,
    Failed
};

// Sends the datagram from its sender address through a socket bound to the wildcard address.
// Qt 6.4 puts the sender into the wrong field of IP_PKTINFO on Linux, where the kernel then
// picks the interface's primary address; this sets the field the kernel reads.
TSendResult SendFrom(QUdpSocket &socket, const QNetworkDatagram &datagram, QString *error);
