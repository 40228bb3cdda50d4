// Feeds arbitrary datagrams to the TFTP reply decoder and the option check behind it: a server
// or any host on the device's network may send anything to the sender's port.
#include "core/transfer/tftppacket.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView datagram(data, static_cast<qsizetype>(size));
    const Tftp::TReply reply = Tftp::DecodeReply(datagram);
    if (reply.Kind == Tftp::TReply::TKind::OptionAck) {
        int blockSize = 0;
        QString error;
        if (Tftp::AcceptOptions(reply.Options, Tftp::RequestedBlockSize, blockSize, error) &&
            (blockSize < 8 || blockSize > Tftp::RequestedBlockSize))
            __builtin_trap();
    }
    return 0;
}
