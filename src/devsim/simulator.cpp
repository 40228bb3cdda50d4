/*
 * Receives locator requests on one UDP socket, lets every simulated device react to each, and
 * sends the answers from the devices' own addresses. handleDatagram ignores the host's own
 * senders, parses the rest, asks ReactToRequest device by device and logs requests, settings
 * writes and restarts. Answers go through queueAnswer, with an optional per-device delay, into an
 * outbox that flush empties in order, pausing 2 ms on the retry timer whenever the socket asks to
 * try later.
 */
#include "devsim/simulator.h"

#include "core/locator/udpsendfrom.h"
#include "devsim/simconfig.h"
#include "devsim/simlog.h"

#include "core/locator/locatordatagram.h"
#include "core/text/mactext.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUdpSocket>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Two thousand answers of a scan leave in one burst; the operating system caps the size.
constexpr int SocketBufferBytes = 8 * 1024 * 1024;
// A datagram the socket keeps refusing is dropped after this many tries, 2 ms apart.
constexpr int MaxRetries = 500;

// Sixteen lowercase hex digits, zero-padded: 0xAB gives 00000000000000ab.
QString hexAddress(quint64 address)
{
    return u"%1"_s.arg(address, 16, 16, QChar(u'0'));
}

QString endpoint(const QHostAddress &address, int port)
{
    return u"%1:%2"_s.arg(address.toString()).arg(port);
}

} // namespace

TDeviceSimulator::TDeviceSimulator(std::vector<TSimDevice> devices, TSimLog *log, QObject *parent)
    : QObject(parent), m_log(log), m_devices(std::move(devices))
{
    // Device addresses count as the host's own, so answers broadcast by the simulator and heard
    // again are ignored.
    for (quint32 address : DeviceAddresses(m_devices))
        m_ownAddresses.insert(address);
    m_clock.start();
    // Single shot: flush starts it anew after each refusal, giving 2 ms between tries.
    m_retry.setSingleShot(true);
    m_retry.setInterval(2);
    connect(&m_retry, &QTimer::timeout, this, &TDeviceSimulator::flush);
}

void TDeviceSimulator::SetSpareAddresses(const QList<quint32> &addresses)
{
    for (quint32 address : addresses) {
        // Spare addresses are own as well, since a device may move to one and answer from it.
        m_ownAddresses.insert(address);
        m_spareAddresses.insert(address);
    }
}

bool TDeviceSimulator::Bind(const QHostAddress &address, quint16 port, QString *error)
{
    m_socket = new QUdpSocket(this);
    if (!m_socket->bind(address, port)) {
        if (error)
            *error = m_socket->errorString();
        return false;
    }
    m_socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, SocketBufferBytes);
    m_socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, SocketBufferBytes);
    connect(m_socket, &QUdpSocket::readyRead, this, &TDeviceSimulator::readPending);
    return true;
}

void TDeviceSimulator::readPending()
{
    while (m_socket->hasPendingDatagrams())
        handleDatagram(m_socket->receiveDatagram());
}

void TDeviceSimulator::handleDatagram(const QNetworkDatagram &datagram)
{
    // Our own broadcast answers come back to us; they are nobody's request.
    bool isIPv4 = false;
    const quint32 from = datagram.senderAddress().toIPv4Address(&isIPv4);
    // Non-IPv4 senders are skipped and not counted, as addresses are compared as 32-bit numbers.
    if (!isIPv4 || m_ownAddresses.contains(from))
        return;
    ++m_received;

    const QByteArray data = datagram.data();
    QJsonObject line{{u"event"_s, u"request"_s},
                     {u"from"_s, endpoint(datagram.senderAddress(), datagram.senderPort())},
                     {u"hex"_s, QString::fromLatin1(data.toHex())}};
    const std::optional<TSimRequest> request = ParseSimRequest(data);
    // An unparsable datagram is logged with its bytes and valid false, and no device sees it.
    if (!request) {
        line.insert(u"valid"_s, false);
        m_log->Write(line);
        return;
    }

    QJsonArray addressed;
    int answered = 0;
    for (TSimDevice &device : m_devices) {
        // ReactToRequest runs for every device, addressed or not, so a finished restart can be
        // logged on a request meant for others.
        const TSimReaction reaction = ReactToRequest(device, *request, m_clock.elapsed());
        if (reaction.RestartFinished)
            logRestart(u"restarted"_s, device);
        if (!reaction.Addressed)
            continue;
        if (m_log->IsOpen())
            addressed.append(IPToText(device.IP));
        // A real device answers from its new address at once; here only where the host has
        // it. Its answer to this write still leaves from the old one.
        quint32 moveTo = 0;
        if (reaction.SettingsApplied) {
            const quint32 newIP = device.Options[OptionSlot::IPAddress].toU32();
            // Only a spare address moves the device; any other new IP stays in its options while
            // it keeps answering from the old one.
            if (newIP != device.IP && m_spareAddresses.contains(newIP))
                moveTo = newIP;
            QJsonObject settings{{u"event"_s, u"settings"_s},
                                 {u"device"_s, IPToText(device.IP)},
                                 {u"mac"_s, MacToText(u":"_s, device.MAC)},
                                 {u"settings"_s, SettingsToJson(device.Options)}};
            if (moveTo != 0)
                settings.insert(u"movedTo"_s, IPToText(moveTo));
            m_log->Write(settings);
        }
        if (reaction.Answer) {
            ++answered;
            queueAnswer(device, *reaction.Answer, datagram);
        }
        if (moveTo != 0)
            device.IP = moveTo;
        if (reaction.RestartStarted)
            logRestart(u"restart"_s, device);
    }
    line.insert(u"valid"_s, IsRequest(*request));
    line.insert(u"command"_s, request->Command);
    // Four hex digits: family 0x12 is logged as 0x0012.
    line.insert(u"family"_s, u"0x%1"_s.arg(request->Family, 4, 16, QChar(u'0')));
    line.insert(u"destination"_s, hexAddress(request->Destination));
    line.insert(u"devices"_s, addressed);
    line.insert(u"answered"_s, answered);
    m_log->Write(line);
}

void TDeviceSimulator::logRestart(const QString &event, const TSimDevice &device)
{
    QJsonObject line{{u"event"_s, event},
                     {u"device"_s, IPToText(device.IP)},
                     {u"mac"_s, MacToText(u":"_s, device.MAC)}};
    // A set RestartEndsMs logs whether the device returns, SimNeverBack meaning never, and if it
    // does the Seconds of its Behaviour.Restart, which must then be set; otherwise the firmware
    // version it now reports is logged.
    if (device.RestartEndsMs) {
        const bool returns = *device.RestartEndsMs != SimNeverBack;
        line.insert(u"returns"_s, returns);
        if (returns)
            line.insert(u"seconds"_s, device.Behaviour.Restart->Seconds);
    } else {
        line.insert(u"firmware"_s, device.Options[OptionSlot::FirmwareVersion].toText());
    }
    m_log->Write(line);
}

void TDeviceSimulator::queueAnswer(const TSimDevice &device, const QByteArray &answer,
                                   const QNetworkDatagram &request)
{
    QNetworkDatagram out(answer);
    out.setSender(QHostAddress(device.IP), LocatorPort);
    // Broadcast devices answer to the whole link; others answer to the sender's address and port.
    if (device.Behaviour.Broadcast)
        out.setDestination(QHostAddress::Broadcast, LocatorPort);
    else
        out.setDestination(request.senderAddress(), quint16(request.senderPort()));

    // The delayed lambda holds its own datagram; with this as context the timer is dropped if the
    // simulator is destroyed first.
    if (device.Behaviour.DelayMs > 0)
        QTimer::singleShot(device.Behaviour.DelayMs, this,
                           [this, out = std::move(out)] { sendQueued(out); });
    else
        sendQueued(std::move(out));
}

void TDeviceSimulator::sendQueued(QNetworkDatagram datagram)
{
    m_outbox.push_back(std::move(datagram));
    // While the timer runs the outbox waits for it, so a new answer queues behind the refused one
    // instead of forcing an early retry.
    if (!m_retry.isActive())
        flush();
}

void TDeviceSimulator::flush()
{
    while (!m_outbox.empty()) {
        QString error;
        const TSendResult result = SendFrom(*m_socket, m_outbox.front(), &error);
        // m_retries counts tries of the front datagram: it survives 499 TryLater results, about a
        // second at 2 ms each, and the 500th drops it.
        if (result == TSendResult::TryLater && ++m_retries < MaxRetries) {
            m_retry.start();
            return;
        }
        if (result == TSendResult::Sent) {
            ++m_sent;
        } else {
            std::fprintf(stderr, "marivolen-devsim: answer to %s dropped: %s\n",
                         qPrintable(m_outbox.front().destinationAddress().toString()),
                         qPrintable(error.isEmpty() ? u"the socket stayed full"_s : error));
            ++m_dropped;
        }
        m_retries = 0;
        m_outbox.pop_front();
    }
}
