// Feeds arbitrary datagrams to the simulator's request decoder and to the devices' reaction:
// neither may read outside the datagram, and every answer built must decode.
#include "devsim/simdevice.h"

#include "core/locator/locatordatagram.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Three devices that differ in address and behaviour, so one request reaches several reaction
// paths.
std::vector<TSimDevice> makeDevices()
{
    std::vector<TSimDevice> devices(3);
    for (size_t i = 0; i < devices.size(); ++i) {
        TSimDevice &d = devices[i];
        d.IP = 0x0A4D'0100 + quint32(i);
        d.MAC = 0x001A'2B3C'4D00ULL + i;
        d.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(0x08050200);
        d.Options[OptionSlot::DeviceName] = TOptionValue::fromText(QStringLiteral("fuzz"));
        d.Options[OptionSlot::HttpPort] = TOptionValue::fromU16(80);
    }
    // Device 1 sets SourceIPForm and device 2 sets AckFrom.Default to 2, while device 0 keeps the
    // defaults.
    devices[1].Behaviour.SourceIPForm = true;
    devices[2].Behaviour.AckFrom.Default = 2;
    return devices;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView datagram(data, static_cast<qsizetype>(size));
    const auto request = ParseSimRequest(datagram);
    if (!request)
        return 0;
    // Built once and kept across inputs; ReactToRequest gets each device by reference, so any
    // change it makes carries into later inputs.
    static std::vector<TSimDevice> devices = makeDevices();
    for (TSimDevice &device : devices) {
        const TSimReaction reaction = ReactToRequest(device, *request);
        // Each answer is decoded with the device's own family, and an answer that fails to decode
        // aborts the run.
        if (reaction.Answer &&
            !ParseAnswer(QStringLiteral("10.77.1.0"), 52389, QStringLiteral("10.77.0.1"), 52389,
                         *reaction.Answer, device.Family))
            std::abort();
    }
    return 0;
}
