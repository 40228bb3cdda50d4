#pragma once

#include "core/transfer/tftppacket.h"
#include "core/transfer/transferevents.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QString>

class QFile;
class QUdpSocket;

// One write transfer of RFC 1350 over a socket that is already bound: the write request, then
// each block once the previous one is acknowledged. It runs on the calling thread without an
// event loop, waiting on the socket in short slices so that a cancel is seen at once.
//
// Lost datagrams are resent after a silence that starts at a second and follows the link's
// measured round trip (RFC 1123 asks for an adaptive time-out; 100 ms to 1 s), doubling on
// each resend; the transfer gives up once no block has been acknowledged for the receive
// time-out in all.
// A full first block that is never acknowledged, while the request was, is taken for a
// datagram too large for the path (its IP fragments lost): the transfer is given up and the
// request sent again asking for 1468-byte blocks, then without options.
// Only the server's address may answer the request; its first reply fixes the port (the
// transfer identifier), and any other sender gets an error packet (unless it sent one) and
// changes nothing.
class TTftpSender
{
public:
    struct TPeer
    {
        QHostAddress Address;
        quint16 Port = 69;
        QString Name; // as the user gave it, for messages
    };

    TTftpSender(QUdpSocket &socket, QFile &file, qint64 size, TPeer server,
                const TTransferEvents &events, int receiveTimeoutMs);

    // Sends the file under remoteName. False with error set to the cause.
    bool Send(QByteArrayView remoteName, QString &error);

private:
    enum class TStep
    {
        Continue,
        Finished,
        Failed
    };

    // Sets up the request m_request of the block sizes to try, from the file's start.
    void Request();
    bool FirstBlockLost() const;
    bool AskForSmallerBlocks(QString &error);
    TStep Handle(QByteArrayView datagram, const QHostAddress &from, quint16 port, QString &error);
    TStep Acknowledged(QString &error);
    TStep NextBlock(QString &error);
    bool Transmit(QString &error);
    bool Resend(QString &error);
    bool Write(QString &error);
    void Answer(const QHostAddress &to, quint16 port, Tftp::ErrorCode code, QByteArrayView text);
    // Tells the server that this side ends the transfer, so that it need not wait for a block
    // that will never come.
    void Abandon(QByteArrayView reason);
    void TakeRoundTrip(qint64 nanoseconds);

    QUdpSocket &m_socket;
    QFile &m_file;
    const qint64 m_size;
    const TPeer m_server;
    const TTransferEvents &m_events;
    const int m_receiveTimeoutMs;

    QByteArray m_remoteName;
    int m_request = 0;
    int m_askedBlockSize = Tftp::RequestedBlockSize;
    int m_firstBlockResends = 0;
    // Transfer identifiers of requests given up for smaller blocks.
    QList<quint16> m_abandonedPorts;

    // Fixed by the first reply from the server's address.
    bool m_locked = false;
    quint16 m_peerPort = 0;
    int m_blockSize = Tftp::DefaultBlockSize;

    // The datagram out and not yet acknowledged: the request, then block m_block.
    QByteArray m_datagram;
    bool m_sendingData = false;
    quint16 m_block = 0;
    qint64 m_payloadSize = 0;
    bool m_lastBlock = false;
    qint64 m_read = 0;
    qint64 m_acknowledged = 0;

    // Time of the first transmission of the datagram out, for a round trip sample; whether it
    // was resent, which spoils the sample (Karn's rule).
    QElapsedTimer m_sinceSent;
    bool m_resent = false;
    QElapsedTimer m_sinceTransmit;
    QElapsedTimer m_sinceProgress;
    double m_smoothedRoundTripMs = -1;
    double m_roundTripVariationMs = 0;
    int m_resendTimeoutMs;
};
