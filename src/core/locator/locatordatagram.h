#pragma once

#include "core/locator/optionvalue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Every locator datagram is sent to and received on this UDP port (0xCCA5).
inline constexpr quint16 LocatorPort = 52389;

inline constexpr int LocatorHeaderSize = 25;

// Locator addresses: the top 16 bits give the kind, the low 48 bits the value.
inline constexpr quint64 LocatorKindMac = 0x0001;
inline constexpr quint64 LocatorKindIp = 0x0002;
// Passed as a destination, it addresses all devices (the MAC form of the broadcast MAC).
inline constexpr quint64 AllDevices = ~quint64(0);

// Ack tags a device puts into its answer to acknowledge a command.
namespace AckTag {
inline constexpr quint16 Upload = 0xFFFE;
inline constexpr quint16 UploadAlt = 0xFFFD;
inline constexpr quint16 Config = 0xFFFC;
inline constexpr quint16 Dropbear = 0xFFF9;
inline constexpr quint16 ArchiveClose = 0xFFF7;
} // namespace AckTag

// Wire commands of a request.
namespace WireCommand {
inline constexpr quint8 Scan = 1;
inline constexpr quint8 WriteSettings = 2;
inline constexpr quint8 Upload = 3;
inline constexpr quint8 UploadConfig = 4;
inline constexpr quint8 Dropbear = 9;
inline constexpr quint8 ArchiveClose = 11;
} // namespace WireCommand

// The tags a scan asks for, in the order the request carries them.
inline constexpr quint16 ScanRequestTags[] = {1, 2, 3, 4, 5, 7, 6, 13, 12, 14, 15};

// The bytes of one request datagram, header included.
using TSendBuf = QByteArray;

// One decoded answer of a device.
struct TLocatorAnswer
{
    QString PeerIP;
    quint16 PeerPort = 0;
    QString LocalIP;
    quint16 LocalPort = 0;
    quint8 Command = 0;
    quint64 Source = 0;
    quint64 MAC = 0;
    TOptions Options;
    QList<qint32> Tags;
};

quint64 MakeMacForm(quint64 mac);
quint64 MakeIPForm(quint32 ip, quint16 port = LocatorPort);
quint64 LocatorAddressKind(quint64 address);

// A new request with an empty option list (27 bytes).
TSendBuf BuildRequest(quint8 command, quint64 destination, quint16 family);
// Appends an option of length 0: in a request it asks the device for that setting.
void AddRequestTag(TSendBuf &buffer, quint16 tag);
// Appends a number option of the value's width; any other value gives an option of length 0.
void AddOption(TSendBuf &buffer, quint16 tag, const TOptionValue &value);

// Tests one received datagram and decodes it. Returns null for anything that is not an answer
// of a device of the given family. Never reads outside data.
std::unique_ptr<TLocatorAnswer> ParseAnswer(const QString &peerIP, quint16 peerPort,
                                            const QString &localIP, quint16 localPort,
                                            QByteArrayView data, quint16 family);

// The family code of a datagram shaped like an answer, of any edition; nothing for anything else.
std::optional<quint16> AnswerFamily(QByteArrayView data);

QString IPToText(quint32 value);
quint32 TextToIP(const QString &text);
