#pragma once

#include "core/locator/locatortransport.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QUdpSocket>

// The locator port on every local IPv4 address of the machine.
//
// One socket bound to the wildcard address takes the place of one socket per address: on
// Linux a socket bound to a unicast address never sees broadcasts, and devices may answer by
// broadcast. The datagram's destination and interface tell which local address it came in on.
// The port is not shared, so another program holding it makes Open fail.
class TUdpLocatorTransport final : public QObject, public ILocatorTransport
{
    Q_OBJECT
public:
    explicit TUdpLocatorTransport(const QHostAddress &bindAddress = QHostAddress::AnyIPv4,
                                  QObject *parent = nullptr);

    bool Open(TDatagramHandler handler, QString &error) override;
    bool Broadcast(const TSendBuf &request, QString &error) override;

    struct TLocalAddress
    {
        QHostAddress IP;
        int PrefixLength = 32;
        int InterfaceIndex = 0;
    };
    // The machine's IPv4 addresses without loopback, in the network stack's order.
    static QList<TLocalAddress> LocalAddresses();

private:
    void ReadPending();
    bool IsOwnAddress(const QHostAddress &address) const;
    QString LocalAddressOf(const QNetworkDatagram &datagram) const;
    void EnlargeReceiveBuffer();

    QHostAddress m_bindAddress;
    QUdpSocket *m_socket;
    TDatagramHandler m_handler;
    QList<TLocalAddress> m_local;
};
