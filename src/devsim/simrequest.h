#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QtGlobal>

#include <optional>

// One option of a received request: its tag and the bytes of its value.
struct TSimOption
{
    quint16 Tag = 0;
    QByteArray Value;
};

// A datagram as a simulated device reads it. Requests come from any station on the link,
// so every field is taken as it is and judged by the caller.
struct TSimRequest
{
    quint64 Destination = 0;
    quint64 Source = 0;
    quint16 ProtocolId = 0;
    quint16 Family = 0; // as a number: the wire carries it low byte first
    quint32 Reserved = 0;
    quint8 Command = 0;
    QList<TSimOption> Options;
    bool HasEndMark = false;

    // The value of the last option with this tag, or null when the request has none.
    const QByteArray *Option(quint16 tag) const;
    QList<quint16> Tags() const;
};

// Decodes a locator datagram. Returns nothing for a datagram shorter than its header or one
// whose option runs past its end; a missing end mark is tolerated (HasEndMark tells).
std::optional<TSimRequest> ParseSimRequest(QByteArrayView data);
