/*
 * Decodes a locator datagram: a fixed header of big-endian fields, then tag-length-value options
 * until a 0xFFFF tag or the end of the data, which Option and Tags then read back.
 */
#include "devsim/simrequest.h"

#include "core/locator/locatordatagram.h"

#include <QtEndian>

namespace {

quint8 byteAt(QByteArrayView data, qsizetype at)
{
    return static_cast<quint8>(data[at]);
}

} // namespace

const QByteArray *TSimRequest::Option(quint16 tag) const
{
    // Searching from the back makes a repeated tag yield its last value.
    for (auto it = Options.crbegin(); it != Options.crend(); ++it) {
        if (it->Tag == tag)
            return &it->Value;
    }
    return nullptr;
}

QList<quint16> TSimRequest::Tags() const
{
    QList<quint16> tags;
    tags.reserve(Options.size());
    for (const TSimOption &option : Options)
        tags.append(option.Tag);
    return tags;
}

std::optional<TSimRequest> ParseSimRequest(QByteArrayView data)
{
    if (data.size() < LocatorHeaderSize)
        return std::nullopt;

    TSimRequest request;
    request.Destination = qFromBigEndian<quint64>(data.data());
    request.Source = qFromBigEndian<quint64>(data.data() + 8);
    request.ProtocolId = qFromBigEndian<quint16>(data.data() + 16);
    // Family alone is low byte first: bytes 0x34 0x12 give 0x1234.
    request.Family = quint16(byteAt(data, 18) | (byteAt(data, 19) << 8));
    request.Reserved = qFromBigEndian<quint32>(data.data() + 20);
    request.Command = byteAt(data, 24);

    qsizetype p = LocatorHeaderSize;
    // Each option is a two-byte tag, a one-byte length and that many bytes; two leftover bytes
    // that are not the end mark fail the parse.
    while (data.size() - p >= 2) {
        const quint16 tag = qFromBigEndian<quint16>(data.data() + p);
        if (tag == 0xFFFF) {
            request.HasEndMark = true;
            break;
        }
        if (data.size() - p < 3)
            return std::nullopt;
        const qsizetype len = byteAt(data, p + 2);
        if (data.size() - p - 3 < len)
            return std::nullopt;
        request.Options.append(TSimOption{tag, data.sliced(p + 3, len).toByteArray()});
        p += 3 + len;
    }
    // A single stray byte after the last option is not a valid end mark either.
    if (!request.HasEndMark && p != data.size())
        return std::nullopt;
    return request;
}
