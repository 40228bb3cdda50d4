/*
 * Sends one datagram without blocking and sorts the outcome into sent, try again later, or failed.
 * On Linux it calls sendmsg with an IP_PKTINFO whose source field holds the datagram's sender
 * address. Other platforms use writeDatagram.
 */
#include "core/locator/udpsendfrom.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

#ifdef Q_OS_LINUX
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

TSendResult SendFrom(QUdpSocket &socket, const QNetworkDatagram &datagram, QString *error)
{
    const QByteArray data = datagram.data();
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(quint16(datagram.destinationPort()));
    to.sin_addr.s_addr = htonl(datagram.destinationAddress().toIPv4Address());

    iovec iov = {const_cast<char *>(data.constData()), size_t(data.size())};
    // Room for exactly one in_pktinfo control message, aligned for cmsghdr.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr msg = {};
    msg.msg_name = &to;
    msg.msg_namelen = sizeof(to);
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof(control);
    cmsghdr *cmsg = CMSG_FIRSTHDR(&msg);
    cmsg->cmsg_level = IPPROTO_IP;
    cmsg->cmsg_type = IP_PKTINFO;
    cmsg->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info = {};
    // ipi_spec_dst holds the source address. ipi_ifindex stays 0, so the route picks the
    // interface.
    info.ipi_spec_dst.s_addr = htonl(datagram.senderAddress().toIPv4Address());
    std::memcpy(CMSG_DATA(cmsg), &info, sizeof(info));

    const auto fd = int(socket.socketDescriptor());
    ssize_t sent = 0;
    do {
        // MSG_DONTWAIT makes a full send queue return at once instead of blocking. MSG_NOSIGNAL
        // suppresses SIGPIPE, and an interrupted call is retried.
        sent = ::sendmsg(fd, &msg, MSG_DONTWAIT | MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent >= 0)
        return TSendResult::Sent;
    // ENOBUFS also means the queue is full, so the caller waits and tries again.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS)
        return TSendResult::TryLater;
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return TSendResult::Failed;
}

#else

TSendResult SendFrom(QUdpSocket &socket, const QNetworkDatagram &datagram, QString *error)
{
    if (socket.writeDatagram(datagram) >= 0)
        return TSendResult::Sent;
    // Qt reports a full queue as TemporaryError.
    if (socket.error() == QAbstractSocket::TemporaryError)
        return TSendResult::TryLater;
    if (error)
        *error = socket.errorString();
    return TSendResult::Failed;
}

#endif
