#include "core/transfer/tftpsender.h"

#include "core/logging/logcategories.h"
#include "core/text/controlcharacters.h"
#include "core/transfer/progresswatch.h"

#include <QFile>
#include <QUdpSocket>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// How long one wait on the socket lasts at most: a cancel is seen within it.
constexpr int WaitSliceMs = 50;
// The resend time-out before the link's round trip is known, and its bounds afterwards. The
// floor keeps a device that is busy writing flash from being flooded with copies.
constexpr int FirstResendMs = 1000;
constexpr int MinResendMs = 100;
constexpr int MaxResendMs = 1000;
constexpr qsizetype MaxDatagram = 65536;
// The block sizes asked for in turn while a full first block is never acknowledged: the one
// wanted, the largest that a 1500-byte MTU carries unfragmented, then a request without
// options (RFC 1350's 512 bytes).
constexpr int RequestBlockSizes[] = {Tftp::RequestedBlockSize, Tftp::UnfragmentedBlockSize, 0};
// Resends of a full first block before it counts as lost for its size.
constexpr int FirstBlockResends = 2;
// A server's error text is shown in one line of a message, never a page of it.
constexpr qsizetype MaxServerText = 200;

QString ServerText(QByteArrayView text)
{
    QString shown = QString::fromLatin1(text.first(std::min(text.size(), MaxServerText)));
    if (text.size() > MaxServerText)
        shown += u'\u2026';
    return ReplaceControlCharacters(shown);
}

} // namespace

TTftpSender::TTftpSender(QUdpSocket &socket, QFile &file, qint64 size, TPeer server,
                         const TTransferEvents &events, int receiveTimeoutMs)
    : m_socket(socket), m_file(file), m_size(size), m_server(std::move(server)), m_events(events),
      m_receiveTimeoutMs(receiveTimeoutMs), m_resendTimeoutMs(FirstResendMs)
{
}

bool TTftpSender::Send(QByteArrayView remoteName, QString &error)
{
    m_remoteName = remoteName.toByteArray();
    m_request = 0;
    Request();
    qCDebug(lcTftp) << "write request for" << remoteName << "to" << m_server.Address << m_size
                    << "bytes";
    if (!Transmit(error))
        return false;
    m_sinceProgress.start();
    QByteArray datagram(MaxDatagram, Qt::Uninitialized);
    for (;;) {
        if (m_events.Cancelled && m_events.Cancelled()) {
            Abandon("The upload was cancelled");
            error = CancelledText();
            return false;
        }
        const qint64 stalled = m_sinceProgress.elapsed();
        if (stalled >= m_receiveTimeoutMs) {
            qCDebug(lcTftp) << "no acknowledgement of block" << m_block << "for" << stalled << "ms";
            Abandon("Timed out");
            error = u"Timed out: no acknowledgement from %1 for %2 ms"_s.arg(m_server.Name)
                        .arg(m_receiveTimeoutMs);
            return false;
        }
        const qint64 resendIn = m_resendTimeoutMs - m_sinceTransmit.elapsed();
        if (resendIn <= 0) {
            if (FirstBlockLost()) {
                if (!AskForSmallerBlocks(error))
                    return false;
                continue;
            }
            if (!Resend(error))
                return false;
            continue;
        }
        const int wait = int(
            std::clamp<qint64>(std::min(resendIn, m_receiveTimeoutMs - stalled), 1, WaitSliceMs));
        if (!m_socket.waitForReadyRead(wait))
            continue;
        while (m_socket.hasPendingDatagrams()) {
            QHostAddress from;
            quint16 port = 0;
            const qint64 got =
                m_socket.readDatagram(datagram.data(), datagram.size(), &from, &port);
            if (got < 0) {
                qCDebug(lcTftp) << "cannot read a datagram:" << m_socket.errorString();
                break;
            }
            const TStep step = Handle(QByteArrayView(datagram).first(got), from, port, error);
            if (step == TStep::Finished)
                return true;
            if (step == TStep::Failed)
                return false;
        }
    }
}

void TTftpSender::Request()
{
    const int blockSize = RequestBlockSizes[m_request];
    m_datagram = Tftp::EncodeWriteRequest(m_remoteName, blockSize, m_size);
    m_askedBlockSize = blockSize > 0 ? blockSize : Tftp::DefaultBlockSize;
    m_locked = false;
    m_peerPort = m_server.Port;
    m_blockSize = Tftp::DefaultBlockSize;
    m_sendingData = false;
    m_block = 0;
    m_payloadSize = 0;
    m_lastBlock = false;
    m_read = 0;
    m_acknowledged = 0;
    m_firstBlockResends = 0;
}

// A full first block that gets no acknowledgement while the request got one is most likely a
// datagram too large for the path: its IP fragments are lost (a firewall, a device's stack).
bool TTftpSender::FirstBlockLost() const
{
    if (!m_sendingData || m_block != 1 || m_payloadSize != m_blockSize ||
        m_firstBlockResends < FirstBlockResends)
        return false;
    for (int next = m_request + 1; next < int(std::size(RequestBlockSizes)); ++next)
        if (std::max(RequestBlockSizes[next], Tftp::DefaultBlockSize) < m_blockSize)
            return true;
    return false;
}

bool TTftpSender::AskForSmallerBlocks(QString &error)
{
    const int lostBlockSize = m_blockSize;
    Abandon("Block 1 never arrived; asking again for smaller blocks");
    m_abandonedPorts.append(m_peerPort);
    do
        ++m_request;
    while (std::max(RequestBlockSizes[m_request], Tftp::DefaultBlockSize) >= lostBlockSize);
    if (!m_file.seek(0)) {
        error = u"Cannot read %1: %2"_s.arg(m_file.fileName(), m_file.errorString());
        return false;
    }
    Request();
    if (RequestBlockSizes[m_request] > 0)
        qCDebug(lcTftp).noquote()
            << u"block 1 of %1 bytes was never acknowledged (its IP fragments may be lost): "
               "asking again for %2-byte blocks"_s.arg(lostBlockSize)
                   .arg(RequestBlockSizes[m_request]);
    else
        qCDebug(lcTftp).noquote()
            << u"block 1 of %1 bytes was never acknowledged (its IP fragments may be lost): "
               "asking again without options, for 512-byte blocks"_s.arg(lostBlockSize);
    m_sinceProgress.start();
    return Transmit(error);
}

TTftpSender::TStep TTftpSender::Handle(QByteArrayView datagram, const QHostAddress &from,
                                       quint16 port, QString &error)
{
    // RFC 1350's transfer identifier: before the first reply only the server's address may
    // answer, from any port; afterwards only that address and port.
    const Tftp::TReply reply = Tftp::DecodeReply(datagram);
    const bool fromServer = from.isEqual(m_server.Address, QHostAddress::TolerantConversion);
    // A transfer given up for smaller blocks was told so; what it still sends is late.
    if (fromServer && m_abandonedPorts.contains(port) && !(m_locked && port == m_peerPort)) {
        qCDebug(lcTftp) << "late datagram of a transfer given up, from port" << port;
        return TStep::Continue;
    }
    if (!fromServer || (m_locked && port != m_peerPort)) {
        // An error packet is never answered: two senders that answered each other's would
        // bounce a forged one between them for ever.
        qCDebug(lcTftp) << "datagram from a stranger" << from << port << "refused";
        if (reply.Kind != Tftp::TReply::TKind::Error)
            Answer(from, port, Tftp::ErrorCode::UnknownTransferId, "Unknown transfer ID");
        return TStep::Continue;
    }
    switch (reply.Kind) {
    case Tftp::TReply::TKind::Error: {
        qCDebug(lcTftp) << "error packet" << reply.ErrorCode << reply.ErrorText;
        const QString text = ServerText(reply.ErrorText);
        error = text.isEmpty()
                    ? u"The server ended the transfer (TFTP error %1)"_s.arg(reply.ErrorCode)
                    : text;
        return TStep::Failed;
    }
    case Tftp::TReply::TKind::OptionAck:
        if (m_locked)
            break; // a repeat, the answer to a resent request
        m_locked = true;
        m_peerPort = port;
        if (!Tftp::AcceptOptions(reply.Options, m_askedBlockSize, m_blockSize, error)) {
            Answer(from, port, Tftp::ErrorCode::OptionRefused, error.toLatin1());
            return TStep::Failed;
        }
        qCDebug(lcTftp) << "options acknowledged from port" << port << "blksize" << m_blockSize;
        return Acknowledged(error);
    case Tftp::TReply::TKind::Ack:
        if (!m_locked && reply.Block == 0) {
            // A server without the option extension: RFC 1350's 512-byte blocks.
            m_locked = true;
            m_peerPort = port;
            m_blockSize = Tftp::DefaultBlockSize;
            qCDebug(lcTftp) << "request acknowledged without options from port" << port;
            return Acknowledged(error);
        }
        if (m_sendingData && reply.Block == m_block)
            return Acknowledged(error);
        break;
    case Tftp::TReply::TKind::Other:
        break;
    }
    // Duplicates of earlier acknowledgements are ignored: answering each one with a resend would
    // double every later block (the Sorcerer's Apprentice).
    qCDebug(lcTftp) << "ignored" << datagram.size() << "bytes while waiting for block" << m_block;
    return TStep::Continue;
}

TTftpSender::TStep TTftpSender::Acknowledged(QString &error)
{
    if (m_resent)
        m_resendTimeoutMs = std::min(m_resendTimeoutMs, MaxResendMs);
    else
        TakeRoundTrip(m_sinceSent.nsecsElapsed());
    m_sinceProgress.start();
    if (m_sendingData) {
        m_acknowledged += m_payloadSize;
        if (m_events.Work)
            m_events.Work(m_acknowledged);
        if (m_lastBlock) {
            qCDebug(lcTftp) << "last block" << m_block << "acknowledged," << m_acknowledged
                            << "bytes sent";
            return TStep::Finished;
        }
    }
    return NextBlock(error);
}

TTftpSender::TStep TTftpSender::NextBlock(QString &error)
{
    const qint64 want = std::min<qint64>(m_blockSize, m_size - m_read);
    // The block is read straight into the datagram after its header, and the datagram's
    // storage serves every block: no copy and no allocation per block.
    m_datagram.resize(Tftp::DataHeaderSize + want);
    const qint64 got = want > 0 ? m_file.read(m_datagram.data() + Tftp::DataHeaderSize, want) : 0;
    if (got < 0) {
        error = u"Cannot read %1: %2"_s.arg(m_file.fileName(), m_file.errorString());
        Abandon("The sender cannot read the file");
        return TStep::Failed;
    }
    m_read += got;
    if (got < want) {
        error = u"The file shrank while it was being sent: it ended after %1 of its %2 bytes"_s
                    .arg(m_read)
                    .arg(m_size);
        Abandon("The file changed while it was being sent");
        return TStep::Failed;
    }
    m_lastBlock = want < m_blockSize;
    if (m_lastBlock) {
        char extra = 0;
        if (m_file.read(&extra, 1) > 0) {
            error = u"The file grew while it was being sent: it was %1 bytes when the upload "
                    "began"_s.arg(m_size);
            Abandon("The file changed while it was being sent");
            return TStep::Failed;
        }
    }
    // After block 65535 the count starts again at 0: a file of any size can be sent.
    ++m_block;
    m_sendingData = true;
    m_payloadSize = got;
    m_datagram.resize(Tftp::DataHeaderSize + got);
    Tftp::WriteDataHeader(m_datagram.data(), m_block);
    return Transmit(error) ? TStep::Continue : TStep::Failed;
}

bool TTftpSender::Transmit(QString &error)
{
    m_resent = false;
    m_sinceSent.start();
    return Write(error);
}

bool TTftpSender::Resend(QString &error)
{
    qCDebug(lcTftp) << "resending" << (m_sendingData ? "block" : "request") << m_block << "after"
                    << m_resendTimeoutMs << "ms";
    m_resendTimeoutMs *= 2;
    m_resent = true;
    if (m_sendingData && m_block == 1)
        ++m_firstBlockResends;
    return Write(error);
}

// A datagram the network stack could not take for the moment counts as lost on the wire.
bool TTftpSender::Write(QString &error)
{
    m_sinceTransmit.start();
    if (m_socket.writeDatagram(m_datagram, m_server.Address, m_peerPort) >= 0 ||
        m_socket.error() == QAbstractSocket::TemporaryError)
        return true;
    error = u"Cannot send to %1: %2"_s.arg(m_server.Name, m_socket.errorString());
    return false;
}

void TTftpSender::Answer(const QHostAddress &to, quint16 port, Tftp::ErrorCode code,
                         QByteArrayView text)
{
    m_socket.writeDatagram(Tftp::EncodeError(code, text), to, port);
}

void TTftpSender::Abandon(QByteArrayView reason)
{
    if (m_locked)
        Answer(m_server.Address, m_peerPort, Tftp::ErrorCode::NotDefined, reason);
}

// Jacobson's estimate over the acknowledgements of datagrams sent once; after a resend the
// doubled time-out stands until such a sample comes (Karn's rule).
void TTftpSender::TakeRoundTrip(qint64 nanoseconds)
{
    const double sample = double(nanoseconds) / 1e6;
    if (m_smoothedRoundTripMs < 0) {
        m_smoothedRoundTripMs = sample;
        m_roundTripVariationMs = sample / 2;
    } else {
        m_roundTripVariationMs =
            0.75 * m_roundTripVariationMs + 0.25 * std::abs(m_smoothedRoundTripMs - sample);
        m_smoothedRoundTripMs = 0.875 * m_smoothedRoundTripMs + 0.125 * sample;
    }
    const double timeout = m_smoothedRoundTripMs + 4 * m_roundTripVariationMs;
    m_resendTimeoutMs = int(std::clamp(timeout, double(MinResendMs), double(MaxResendMs)));
}
