#pragma once

#include "core/locator/locatortransport.h"

#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QUdpSocket>

// The locator port on every local IPv4 address of the machine.
//
// One socket bound to the wildcard address takes the place of one socket per address: on
// Linux a socket bound to a unicast address never sees broadcasts, and devices may answer by
// broadcast. The datagram's destination and interface tell which local address it came in on.
// The port is not shared, so another program holding it makes Open fail.
//
// The socket is read without an event loop, in batches with a look at the clock between them,
// so a stream of datagrams can neither stretch a wait nor keep a quitting program waiting.
class TUdpLocatorTransport final : public QObject, public ILocatorTransport
{
    Q_OBJECT
public:
    explicit TUdpLocatorTransport(const QHostAddress &bindAddress = QHostAddress::AnyIPv4,
                                  QObject *parent = nullptr);

    bool Open(QString &error) override;
    bool Broadcast(const TSendBuf &request, const TStopCheck &stop, QString &error) override;
    void Receive(const QDeadlineTimer &deadline, const TDatagramHandler &handler,
                 const TStopCheck &stop) override;
    void LimitSendAddresses(const QStringList &addresses) override { m_sendAddresses = addresses; }
    QMap<QString, QString> SentFrom() const override { return m_sentFrom; }

    struct TLocalAddress
    {
        QHostAddress IP;
        int PrefixLength = 32;
        int InterfaceIndex = 0;
        QString InterfaceName;
    };
    // The machine's IPv4 addresses without loopback, in the network stack's order. An
    // interface without carrier is left out, as a disconnected adapter is on Windows: a
    // static address on an unplugged card must not become the sending address.
    static QList<TLocalAddress> LocalAddresses();
    // The local addresses that adapter names or addresses stand for, in the order given. False
    // with a text naming the first one that is no connected adapter.
    static bool ResolveAdapters(const QStringList &namesOrAddresses, QStringList &addresses,
                                QString &error);

private:
    bool SendOne(const TSendBuf &request, const TLocalAddress &from, const TStopCheck &stop,
                 QString &error);
    // Reads at most `limit` datagrams; returns how many it read.
    int ReadBatch(const TDatagramHandler &handler, int limit);
    bool IsOwnAddress(const QHostAddress &address) const;
    QString LocalAddressOf(const QNetworkDatagram &datagram) const;
    void EnlargeReceiveBuffer();

    QHostAddress m_bindAddress;
    QUdpSocket *m_socket;
    QList<TLocalAddress> m_local;
    QStringList m_sendAddresses;
    QMap<QString, QString> m_sentFrom;
};
