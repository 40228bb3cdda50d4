#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <utility>

// The TFTP packets a sender writes and reads (RFC 1350, with the option extension of RFC 2347
// and the blksize and tsize options of RFC 2348 and 2349), as free functions over datagrams.
namespace Tftp {

enum class Opcode : quint16
{
    ReadRequest = 1,
    WriteRequest = 2,
    Data = 3,
    Ack = 4,
    Error = 5,
    OptionAck = 6
};

// The error codes a sender itself may send.
enum class ErrorCode : quint16
{
    NotDefined = 0,
    IllegalOperation = 4,
    UnknownTransferId = 5,
    OptionRefused = 8
};

// The block size of a transfer without options, and the one this sender asks for.
inline constexpr int DefaultBlockSize = 512;
inline constexpr int RequestedBlockSize = 1500;
// The largest block whose datagram (with the IP and UDP headers) fits a 1500-byte MTU whole.
inline constexpr int UnfragmentedBlockSize = 1468;

using TOptionList = QList<std::pair<QByteArray, QByteArray>>;

// A write request in octet mode asking for blockSize-byte blocks and announcing the size. No
// "timeout" option: a server told a long time-out would not resend within the sender's own.
// A blockSize of 0 asks for no option at all: RFC 1350's plain request.
QByteArray EncodeWriteRequest(QByteArrayView remoteName, int blockSize, qint64 transferSize);
QByteArray EncodeData(quint16 block, QByteArrayView payload);
// The header of a data packet, written in place before its payload.
inline constexpr qsizetype DataHeaderSize = 4;
void WriteDataHeader(char *packet, quint16 block);
QByteArray EncodeError(ErrorCode code, QByteArrayView message);

// A datagram as the sender reads it from the server.
struct TReply
{
    enum class TKind
    {
        Ack,       // Block
        OptionAck, // Options, names in lower case
        Error,     // ErrorCode, ErrorText
        Other      // a packet a sender never expects (data, requests) or a malformed one
    };
    TKind Kind = TKind::Other;
    quint16 Block = 0;
    quint16 ErrorCode = 0;
    QByteArray ErrorText;
    TOptionList Options;
};

TReply DecodeReply(QByteArrayView datagram);

// What the server's option acknowledgement settles for a write request that asked for
// requestedBlockSize. False with error set when it names an option the request did not ask
// for, or a block size the request did not allow (above the one asked for, or below 8).
bool AcceptOptions(const TOptionList &options, int requestedBlockSize, int &blockSize,
                   QString &error);

} // namespace Tftp
