/*
 * Finds the adapter that holds a local address, then binds a socket's outgoing traffic to that
 * adapter in the platform's own way.
 */
#include "core/transfer/adapterpin.h"

#include <QNetworkInterface>

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#endif

using namespace Qt::StringLiterals;

TAdapter AdapterOf(const QHostAddress &local)
{
    // TolerantConversion lets an IPv4-mapped IPv6 address match its IPv4 form; the first match
    // wins, and none gives an empty TAdapter.
    for (const QNetworkInterface &adapter : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry &entry : adapter.addressEntries())
            if (entry.ip().isEqual(local, QHostAddress::TolerantConversion))
                return {adapter.name(), adapter.index()};
    return {};
}

bool PinSocket(qintptr socket, const TAdapter &adapter, QString &error)
{
    // An empty name means no adapter was found; the socket is left unpinned and this succeeds.
    if (adapter.Name.isEmpty())
        return true;
#if defined(Q_OS_WIN)
    // The index in network byte order, as IP_UNICAST_IF takes it for IPv4.
    const DWORD index = htonl(DWORD(adapter.Index));
    if (::setsockopt(SOCKET(socket), IPPROTO_IP, IP_UNICAST_IF,
                     reinterpret_cast<const char *>(&index), sizeof index) == 0)
        return true;
    error = u"Cannot send through the adapter %1 only (error %2)"_s.arg(adapter.Name)
                .arg(::WSAGetLastError());
    return false;
#elif defined(SO_BINDTODEVICE)
    const QByteArray name = adapter.Name.toLocal8Bit();
    // The length includes the terminating NUL of the name.
    if (::setsockopt(int(socket), SOL_SOCKET, SO_BINDTODEVICE, name.constData(),
                     socklen_t(name.size() + 1)) == 0)
        return true;
    error = u"Cannot send through the adapter %1 only: %2"_s.arg(
        adapter.Name, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
#else
    // Where neither option exists, the socket stays unpinned and success is reported.
    Q_UNUSED(socket);
    return true;
#endif
}
