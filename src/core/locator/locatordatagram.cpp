/*
 * Encodes requests and decodes answers over a 25-byte header: destination in bytes 0 to 7, the
 * sender's Source in 8 to 15, protocol id 00 01 in 16 and 17, the family low byte first in 18 and
 * 19, four zero bytes, the command in 24. Options follow as a two-byte tag, a one-byte length and
 * the value, and the list ends with FF FF. BuildRequest starts a request, and AddRequestTag and
 * AddOption each overwrite the end mark and write it again.
 */
#include "core/locator/locatordatagram.h"

#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

// Writes big-endian into bytes that must already exist; it never grows the buffer.
void putU16(TSendBuf &buffer, qsizetype at, quint16 value)
{
    buffer[at] = static_cast<char>(value >> 8);
    buffer[at + 1] = static_cast<char>(value & 0xFF);
}

void appendEndMark(TSendBuf &buffer)
{
    buffer.append('\xFF');
    buffer.append('\xFF');
}

quint8 byteAt(QByteArrayView data, qsizetype at)
{
    return static_cast<quint8>(data[at]);
}

quint64 readU64(QByteArrayView data, qsizetype at)
{
    return qFromBigEndian<quint64>(data.data() + at);
}

bool allBytesEqual(QByteArrayView data, qsizetype from, qsizetype to, quint8 value)
{
    for (qsizetype i = from; i < to; ++i) {
        if (byteAt(data, i) != value)
            return false;
    }
    return true;
}

// A tag goes into slot tag - 1; a number option whose length is not its width is dropped, as is
// any tag not listed, and the slot keeps what it had.
void storeOption(TOptions &options, quint16 tag, QByteArrayView value)
{
    const auto len = value.size();
    switch (tag) {
    case 1:
    case 2:
    case 3:
    case 13:
    case 14:
    case 15:
        if (len == 4)
            options[tag - 1] = TOptionValue::fromU32(qFromBigEndian<quint32>(value.data()));
        break;
    case 4:
        if (len == 2)
            options[tag - 1] = TOptionValue::fromU16(qFromBigEndian<quint16>(value.data()));
        break;
    case 6:
        if (len == 1)
            options[tag - 1] = TOptionValue::fromU8(static_cast<quint8>(value[0]));
        break;
    case 5:
    case 7:
    case 12:
        // Device texts are taken byte for byte.
        options[tag - 1] = TOptionValue::fromText(QString::fromLatin1(value));
        break;
    default:
        break;
    }
}

} // namespace

quint64 MakeMacForm(quint64 mac)
{
    // Bits of `mac` above the low 48 are cleared before kind 1 is put on top.
    return (LocatorKindMac << 48) | (mac & 0xFFFF'FFFF'FFFFULL);
}

quint64 MakeIPForm(quint32 ip, quint16 port)
{
    return (LocatorKindIp << 48) | (quint64(ip) << 16) | port;
}

quint64 LocatorAddressKind(quint64 address)
{
    return address >> 48;
}

TSendBuf BuildRequest(quint8 command, quint64 destination, quint16 family)
{
    TSendBuf buffer(27, '\0');
    const quint64 dest = destination == AllDevices ? MakeMacForm(0xFFFF'FFFF'FFFFULL) : destination;
    qToBigEndian(dest, buffer.data());
    buffer[17] = 1; // ProtocolId 00 01
    // The family is the one field sent low byte first.
    buffer[18] = static_cast<char>(family & 0xFF);
    buffer[19] = static_cast<char>(family >> 8);
    buffer[24] = static_cast<char>(command);
    buffer[25] = '\xFF';
    buffer[26] = '\xFF';
    return buffer;
}

void AddRequestTag(TSendBuf &buffer, quint16 tag)
{
    const auto n = buffer.size();
    buffer.resize(n + 3);
    // The tag goes over the old end mark at n - 2 and n - 1, so a 27-byte request becomes 30
    // bytes: tag, length 0, FF FF.
    putU16(buffer, n - 2, tag);
    buffer[n] = 0;
    buffer[n + 1] = '\xFF';
    buffer[n + 2] = '\xFF';
}

void AddOption(TSendBuf &buffer, quint16 tag, const TOptionValue &value)
{
    buffer.chop(2);
    buffer.append(static_cast<char>(tag >> 8));
    buffer.append(static_cast<char>(tag & 0xFF));
    // The value is cut to 32 bits; each case then keeps only the low bytes of its width.
    const quint32 number = static_cast<quint32>(value.toInteger());
    switch (value.kind()) {
    case TOptionValue::Kind::U8:
        buffer.append('\x01');
        buffer.append(static_cast<char>(number));
        break;
    case TOptionValue::Kind::U16:
        buffer.append('\x02');
        buffer.append(static_cast<char>(number >> 8));
        buffer.append(static_cast<char>(number));
        break;
    case TOptionValue::Kind::U32:
        buffer.append('\x04');
        for (int shift = 24; shift >= 0; shift -= 8)
            buffer.append(static_cast<char>(number >> shift));
        break;
    default:
        buffer.append('\0');
        break;
    }
    appendEndMark(buffer);
}

std::optional<quint16> AnswerFamily(QByteArrayView data)
{
    if (data.size() < LocatorHeaderSize)
        return std::nullopt;
    // Bytes 10 to 15 are the low 48 bits of Source; all zeros or all ones there is refused.
    if (allBytesEqual(data, 10, 16, 0xFF) || allBytesEqual(data, 10, 16, 0x00))
        return std::nullopt;
    if (byteAt(data, 16) != 0 || byteAt(data, 17) != 1 || !allBytesEqual(data, 20, 24, 0))
        return std::nullopt;
    // Family 0x1234 arrives as 34 12 and is rebuilt here as 0x1234.
    return quint16(byteAt(data, 18) | byteAt(data, 19) << 8);
}

std::unique_ptr<TLocatorAnswer> ParseAnswer(const QString &peerIP, quint16 peerPort,
                                            const QString &localIP, quint16 localPort,
                                            QByteArrayView data, quint16 family)
{
    if (data.size() < LocatorHeaderSize)
        return nullptr;
    if (allBytesEqual(data, 10, 16, 0xFF) || allBytesEqual(data, 10, 16, 0x00))
        return nullptr;
    if (byteAt(data, 16) != 0 || byteAt(data, 17) != 1)
        return nullptr;
    if (byteAt(data, 18) != (family & 0xFF) || byteAt(data, 19) != (family >> 8))
        return nullptr;
    if (!allBytesEqual(data, 20, 24, 0))
        return nullptr;

    auto answer = std::make_unique<TLocatorAnswer>();
    answer->PeerIP = peerIP;
    answer->PeerPort = peerPort;
    answer->LocalIP = localIP;
    answer->LocalPort = localPort;
    answer->Command = byteAt(data, 24);
    answer->Source = readU64(data, 8);
    // MAC stays 0 for a Source of any other kind, such as the IP form.
    if (LocatorAddressKind(answer->Source) == LocatorKindMac)
        answer->MAC = answer->Source & 0xFFFF'FFFF'FFFFULL;

    qsizetype p = LocatorHeaderSize;
    qsizetype remaining = data.size() - LocatorHeaderSize;
    // With more than two bytes left, the tag and length at p to p + 2 lie inside the data; the
    // walk also ends at an end mark.
    while (remaining > 2 && !(byteAt(data, p) == 0xFF && byteAt(data, p + 1) == 0xFF)) {
        const quint16 tag = qFromBigEndian<quint16>(data.data() + p);
        const qsizetype len = byteAt(data, p + 2);
        // An option that runs past the end of the datagram ends the walk.
        if (len + 3 > remaining)
            break;
        // Every tag is recorded, also those that storeOption ignores or drops for a wrong length.
        answer->Tags.append(tag);
        storeOption(answer->Options, tag, data.sliced(p + 3, len));
        p += len + 3;
        remaining -= len + 3;
    }
    return answer;
}

QString IPToText(quint32 value)
{
    return u"%1.%2.%3.%4"_s.arg(value >> 24)
        .arg((value >> 16) & 0xFF)
        .arg((value >> 8) & 0xFF)
        .arg(value & 0xFF);
}

namespace {

// A decimal field of TextToIP: digits only; -1 when it is not a number.
qint64 readDecimalField(QStringView field)
{
    // At most ten digits keep the value within qint64; an empty field, as in "1..2", is refused.
    if (field.isEmpty() || field.size() > 10)
        return -1;
    qint64 value = 0;
    for (QChar c : field) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

quint32 TextToIP(const QString &text)
{
    // Every failure, like empty text, gives 0, which cannot be told apart from 0.0.0.0.
    if (text.isEmpty())
        return 0;
    QStringView rest(text);
    quint32 result = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        QStringView field = rest;
        if (shift > 0) {
            const auto dot = rest.indexOf(u'.');
            // Fewer than three dots gives 0; anything after a fourth dot stays in the last field
            // and fails as not a number.
            if (dot < 0)
                return 0;
            field = rest.first(dot);
            rest = rest.sliced(dot + 1);
        }
        const qint64 value = readDecimalField(field);
        if (value < 0)
            return 0;
        // A field outside 0..255 stops the conversion with what was built before it.
        if (value > 255)
            return result;
        result |= quint32(value) << shift;
    }
    return result;
}
