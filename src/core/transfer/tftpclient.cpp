#include "core/transfer/tftpclient.h"

#include "core/logging/logcategories.h"
#include "core/transfer/adapterpin.h"
#include "core/transfer/tftpsender.h"

#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QUdpSocket>

using namespace Qt::StringLiterals;

namespace {

// The device's address as given, or the first IPv4 address of its name.
bool ResolveHost(const QString &host, QHostAddress &address, QString &error)
{
    if (address.setAddress(host))
        return true;
    const QHostInfo info = QHostInfo::fromName(host);
    for (const QHostAddress &candidate : info.addresses()) {
        if (candidate.protocol() == QAbstractSocket::IPv4Protocol) {
            address = candidate;
            return true;
        }
    }
    error = u"Cannot find the address of %1: %2"_s.arg(
        host, info.error() == QHostInfo::NoError ? u"no IPv4 address"_s : info.errorString());
    return false;
}

bool OpenFile(QFile &file, const QString &path, QString &error)
{
    file.setFileName(path);
    // QFile opens a folder for reading without complaint; sending one would fail midway.
    if (QFileInfo(path).isDir()) {
        error = u"Cannot open %1: it is a folder"_s.arg(path);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = u"Cannot open %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

TTftpClient::TTftpClient(QString host, quint16 port) : m_host(std::move(host)), m_port(port) {}

bool TTftpClient::Put(const QString &localFile, const QString &remoteName, QString &error)
{
    QFile file;
    if (!OpenFile(file, localFile, error))
        return false;
    TTftpSender::TPeer server{{}, m_port, m_host};
    if (!ResolveHost(m_host, server.Address, error))
        return false;
    QUdpSocket socket;
    const QHostAddress local = m_localAddress.isEmpty() ? QHostAddress(QHostAddress::AnyIPv4)
                                                        : QHostAddress(m_localAddress);
    if (!socket.bind(local, 0)) {
        error = u"Cannot use the local address %1: %2"_s.arg(
            m_localAddress.isEmpty() ? local.toString() : m_localAddress, socket.errorString());
        return false;
    }
    if (!m_localAddress.isEmpty()) {
        // Without the pin a device outside the adapter's subnet is sought by the default route.
        QString problem;
        if (!PinSocket(socket.socketDescriptor(), AdapterOf(local), problem))
            qCDebug(lcTftp).noquote() << problem;
    }
    // Read while it goes out, one block at a time: an image of any size takes the same memory.
    const qint64 size = file.size();
    if (m_events.WorkBegin)
        m_events.WorkBegin(size);
    TTftpSender sender(socket, file, size, server, m_events, m_receiveTimeoutMs);
    return sender.Send(remoteName.toLatin1(), error);
}
