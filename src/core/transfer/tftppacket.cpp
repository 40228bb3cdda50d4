/*
 * Builds the datagrams a TFTP sender writes (write request, data, error) and reads the server's
 * replies, with big-endian 16-bit fields and NUL-terminated strings. DecodeReply turns each
 * datagram into a TReply and leaves its Kind as Other when the datagram is too short or of an
 * unexpected opcode. AcceptOptions then checks an option acknowledgement's list against the block
 * size the request asked for. WriteDataHeader lets a caller fill the 4-byte header in place in
 * front of a payload already in its buffer.
 */
#include "core/transfer/tftppacket.h"

#include "core/text/controlcharacters.h"

#include <QtEndian>

using namespace Qt::StringLiterals;

namespace Tftp {

namespace {

// High byte first, the network order of every 16-bit field: 1500 (0x05DC) appends 0x05 and then
// 0xDC.
void AppendShort(QByteArray &packet, quint16 value)
{
    packet.append(char(value >> 8));
    packet.append(char(value & 0xff));
}

// Reads two bytes with no bounds check, so callers test the size first, as DecodeReply does.
quint16 ShortAt(QByteArrayView datagram, qsizetype offset)
{
    return qFromBigEndian<quint16>(datagram.data() + offset);
}

void AppendString(QByteArray &packet, QByteArrayView text)
{
    packet.append(text);
    packet.append('\0');
}

// The NUL-terminated strings of an option acknowledgement, as name and value pairs. False when
// a string lacks its terminator or a name its value.
bool SplitOptions(QByteArrayView body, TOptionList &options)
{
    QList<QByteArray> strings;
    while (!body.isEmpty()) {
        const qsizetype end = body.indexOf('\0');
        // Trailing bytes after the last terminator make the whole acknowledgement malformed.
        if (end < 0)
            return false;
        strings.append(body.first(end).toByteArray());
        body = body.sliced(end + 1);
    }
    if (strings.size() % 2 != 0)
        return false;
    for (qsizetype i = 0; i < strings.size(); i += 2)
        options.append({strings[i].toLower(), strings[i + 1]});
    return true;
}

} // namespace

QByteArray EncodeWriteRequest(QByteArrayView remoteName, int blockSize, qint64 transferSize)
{
    QByteArray packet;
    AppendShort(packet, quint16(Opcode::WriteRequest));
    AppendString(packet, remoteName);
    AppendString(packet, "octet");
    // Any size of zero or less gives only "name\0octet\0" after the opcode, with no tsize either.
    if (blockSize <= 0)
        return packet;
    AppendString(packet, "blksize");
    // Options travel as decimal text, so 1500 becomes the four bytes "1500".
    AppendString(packet, QByteArray::number(blockSize));
    AppendString(packet, "tsize");
    AppendString(packet, QByteArray::number(transferSize));
    return packet;
}

QByteArray EncodeData(quint16 block, QByteArrayView payload)
{
    QByteArray packet;
    packet.reserve(4 + payload.size());
    AppendShort(packet, quint16(Opcode::Data));
    AppendShort(packet, block);
    packet.append(payload);
    return packet;
}

// The caller must provide at least DataHeaderSize (4) writable bytes at packet.
void WriteDataHeader(char *packet, quint16 block)
{
    qToBigEndian(quint16(Opcode::Data), packet);
    qToBigEndian(block, packet + 2);
}

QByteArray EncodeError(ErrorCode code, QByteArrayView message)
{
    QByteArray packet;
    AppendShort(packet, quint16(Opcode::Error));
    AppendShort(packet, quint16(code));
    AppendString(packet, message);
    return packet;
}

TReply DecodeReply(QByteArrayView datagram)
{
    TReply reply;
    // Fewer than two bytes cannot hold an opcode, so the reply stays Other.
    if (datagram.size() < 2)
        return reply;
    const QByteArrayView body = datagram.sliced(2);
    switch (Opcode(ShortAt(datagram, 0))) {
    case Opcode::Ack:
        // Exactly two bytes of block number; anything after them is not part of an ACK, and
        // a device that pads its packets is still understood.
        if (body.size() >= 2) {
            reply.Kind = TReply::TKind::Ack;
            reply.Block = ShortAt(body, 0);
        }
        break;
    case Opcode::OptionAck:
        if (SplitOptions(body, reply.Options))
            reply.Kind = TReply::TKind::OptionAck;
        else
            reply.Options.clear();
        break;
    case Opcode::Error:
        if (body.size() >= 2) {
            reply.Kind = TReply::TKind::Error;
            reply.ErrorCode = ShortAt(body, 0);
            // The message ends at its terminator; one without it still says what went wrong.
            QByteArrayView text = body.sliced(2);
            const qsizetype end = text.indexOf('\0');
            reply.ErrorText = (end < 0 ? text : text.first(end)).toByteArray();
        }
        break;
    default:
        break;
    }
    return reply;
}

bool AcceptOptions(const TOptionList &options, int requestedBlockSize, int &blockSize,
                   QString &error)
{
    // Starts at 512 so that an acknowledgement naming only tsize, or nothing, settles on RFC
    // 1350's size.
    blockSize = DefaultBlockSize;
    for (const auto &[name, value] : options) {
        if (name == "blksize") {
            bool ok = false;
            const int size = value.toInt(&ok);
            // With 1468 asked for, an answer of 1500 is refused and one of 1024 is taken.
            if (!ok || size < 8 || size > requestedBlockSize) {
                error = u"The server answered with a block size of %1; %2 was asked for"_s.arg(
                    ReplaceControlCharacters(QString::fromLatin1(value)),
                    QString::number(requestedBlockSize));
                return false;
            }
            blockSize = size;
        } else if (name != "tsize") {
            error = u"The server answered with the option %1, which was not asked for"_s.arg(
                ReplaceControlCharacters(QString::fromLatin1(name)));
            return false;
        }
    }
    return true;
}

} // namespace Tftp
