#include "core/locator/udplocatortransport.h"

#include "core/locator/udpsendfrom.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QThread>
#include <QVariant>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Thousands of devices answer one broadcast within milliseconds.
constexpr int ReceiveBufferBytes = 4 * 1024 * 1024;
// Datagrams read between two looks at the clock and the stop flag: a few milliseconds of work.
constexpr int ReadBatchSize = 64;
// The longest a quiet socket is waited on before the stop flag is looked at again.
constexpr int PollSliceMs = 20;

// Loopback alone reaches no device.
QString NoAddressText()
{
    return u"No IPv4 network address on this machine"_s;
}

bool SameIPv4(const QHostAddress &a, const QHostAddress &b)
{
    return a.toIPv4Address() == b.toIPv4Address();
}

} // namespace

TUdpLocatorTransport::TUdpLocatorTransport(const QHostAddress &bindAddress, QObject *parent)
    : QObject(parent), m_bindAddress(bindAddress), m_socket(new QUdpSocket(this))
{
}

QList<TUdpLocatorTransport::TLocalAddress> TUdpLocatorTransport::LocalAddresses()
{
    QList<TLocalAddress> result;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        const auto entries = iface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() != QAbstractSocket::IPv4Protocol || ip.isLoopback())
                continue;
            result.append({ip, entry.prefixLength(), iface.index(), iface.humanReadableName()});
        }
    }
    return result;
}

bool TUdpLocatorTransport::ResolveAdapters(const QStringList &namesOrAddresses,
                                           QStringList &addresses, QString &error)
{
    const QList<TLocalAddress> local = LocalAddresses();
    for (const QString &wanted : namesOrAddresses) {
        bool found = false;
        for (const TLocalAddress &l : local) {
            if (l.InterfaceName == wanted || l.IP.toString() == wanted) {
                found = true;
                if (!addresses.contains(l.IP.toString()))
                    addresses.append(l.IP.toString());
            }
        }
        if (!found) {
            QStringList known;
            for (const TLocalAddress &l : local)
                known << l.InterfaceName + u' ' + l.IP.toString();
            error = u"\"%1\" is no connected network adapter with an IPv4 address (there are: %2)"_s
                        .arg(wanted, known.isEmpty() ? u"none"_s : known.join(u", "_s));
            return false;
        }
    }
    return true;
}

bool TUdpLocatorTransport::Open(QString &error)
{
    m_local = LocalAddresses();
    if (m_local.isEmpty()) {
        error = NoAddressText();
        return false;
    }
    if (!m_socket->bind(m_bindAddress, LocatorPort, QAbstractSocket::DontShareAddress)) {
        error = m_socket->errorString();
        return false;
    }
    EnlargeReceiveBuffer();
    return true;
}

void TUdpLocatorTransport::EnlargeReceiveBuffer()
{
    m_socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, ReceiveBufferBytes);
#ifdef Q_OS_LINUX
    // The kernel caps the size at net.core.rmem_max; a privileged process may go beyond that.
    // Without the privilege the capped size stays, which is no error.
    if (m_socket->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt() <
        ReceiveBufferBytes) {
        int size = ReceiveBufferBytes;
        ::setsockopt(int(m_socket->socketDescriptor()), SOL_SOCKET, SO_RCVBUFFORCE, &size,
                     sizeof size);
    }
#endif
}

bool TUdpLocatorTransport::Broadcast(const TSendBuf &request, const TStopCheck &stop,
                                     QString &error)
{
    // Addresses may come and go during a run; the own-address filter follows them.
    m_local = LocalAddresses();
    if (m_local.isEmpty()) {
        error = NoAddressText();
        return false;
    }
    // Every adapter gets the request at the same moment: devices may be behind any of them.
    QList<TLocalAddress> from;
    for (const TLocalAddress &l : std::as_const(m_local)) {
        if (m_sendAddresses.isEmpty() || m_sendAddresses.contains(l.IP.toString()))
            from.append(l);
    }
    if (from.isEmpty()) {
        error = u"The address %1 is not on a connected network adapter"_s.arg(
            m_sendAddresses.join(u", "_s));
        return false;
    }
    for (const TLocalAddress &l : std::as_const(from)) {
        if (!SendOne(request, l, stop, error))
            return false;
        m_sentFrom.insert(l.IP.toString(), l.InterfaceName);
    }
    return true;
}

bool TUdpLocatorTransport::SendOne(const TSendBuf &request, const TLocalAddress &from,
                                   const TStopCheck &stop, QString &error)
{
    QNetworkDatagram datagram(request, QHostAddress(QHostAddress::Broadcast), LocatorPort);
    // The source address also picks the interface a limited broadcast leaves through.
    if (m_bindAddress == QHostAddress(QHostAddress::AnyIPv4))
        datagram.setSender(from.IP, LocatorPort);
    // A full send queue only delays the request: it goes as soon as the queue has room.
    for (;;) {
        QString sendError;
        switch (SendFrom(*m_socket, datagram, &sendError)) {
        case TSendResult::Sent:
            return true;
        case TSendResult::TryLater:
            if (stop && stop()) {
                error.clear();
                return false;
            }
            m_socket->waitForBytesWritten(PollSliceMs);
            QThread::msleep(1);
            continue;
        case TSendResult::Failed:
            error = u"%1 (from %2)"_s.arg(sendError, from.IP.toString());
            return false;
        }
    }
}

void TUdpLocatorTransport::Receive(const QDeadlineTimer &deadline, const TDatagramHandler &handler,
                                   const TStopCheck &stop)
{
    while (!deadline.hasExpired() && !(stop && stop())) {
        if (ReadBatch(handler, ReadBatchSize) > 0)
            continue;
        const qint64 left = deadline.remainingTime();
        m_socket->waitForReadyRead(int(std::clamp<qint64>(left, 0, PollSliceMs)));
    }
}

int TUdpLocatorTransport::ReadBatch(const TDatagramHandler &handler, int limit)
{
    int read = 0;
    while (read < limit && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (!datagram.isValid())
            break;
        ++read;
        // The own broadcast comes back, and other programs of the machine may use the port.
        if (IsOwnAddress(datagram.senderAddress()))
            continue;
        if (handler) {
            handler({datagram.senderAddress().toString(),
                     static_cast<quint16>(datagram.senderPort()), LocalAddressOf(datagram),
                     m_socket->localPort(), datagram.data()});
        }
    }
    return read;
}

bool TUdpLocatorTransport::IsOwnAddress(const QHostAddress &address) const
{
    return std::any_of(m_local.cbegin(), m_local.cend(),
                       [&address](const TLocalAddress &l) { return SameIPv4(l.IP, address); });
}

QString TUdpLocatorTransport::LocalAddressOf(const QNetworkDatagram &datagram) const
{
    const QHostAddress destination = datagram.destinationAddress();
    for (const TLocalAddress &l : m_local) {
        if (SameIPv4(l.IP, destination))
            return l.IP.toString();
    }
    // A broadcast names no local address: take the one of the interface it came in on,
    // preferably the one in the sender's subnet.
    const QHostAddress sender = datagram.senderAddress();
    const TLocalAddress *onInterface = nullptr;
    for (const TLocalAddress &l : m_local) {
        if (l.InterfaceIndex != int(datagram.interfaceIndex()))
            continue;
        if (sender.isInSubnet(l.IP, l.PrefixLength))
            return l.IP.toString();
        if (!onInterface)
            onInterface = &l;
    }
    if (onInterface)
        return onInterface->IP.toString();
    return m_local.isEmpty() ? destination.toString() : m_local.first().IP.toString();
}
