// Feeds arbitrary datagrams to the answer decoder: it must never read outside them.
#include "core/locator/locatordatagram.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView datagram(data, static_cast<qsizetype>(size));
    static const QString peer = QStringLiteral("10.77.1.2");
    static const QString local = QStringLiteral("10.77.0.1");
    // Each datagram is decoded under both family codes, so both decoding paths see every input.
    for (quint16 family : {quint16(0x1325), quint16(0x1525)}) {
        if (auto answer = ParseAnswer(peer, 52389, local, 52389, datagram, family)) {
            // Turning each option into text also exercises the value formatting on decoded data.
            for (const auto &option : answer->Options)
                (void)option.toText();
        }
    }
    (void)AnswerFamily(datagram);
    (void)TextToIP(QString::fromLatin1(datagram));
    return 0;
}
