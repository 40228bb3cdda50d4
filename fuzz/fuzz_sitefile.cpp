// Feeds arbitrary bytes to the readers of site files and saved device lists: they never crash,
// a refused input leaves nothing read, and what a site file gives survives its own round trip.
#include "core/devices/devicelistreader.h"
#include "core/site/sitefile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    TSite site;
    if (!ParseSite(content, site)) {
        TSite again;
        require(!ParseSite(FormatSite(site), again));
        require(again == site);
    } else {
        require(site.isEmpty());
    }

    for (const TDeviceListRead &read :
         {ParseDeviceListJson(content), ParseDeviceListCsv(content)}) {
        require(!read.Error || read.Devices.isEmpty());
        for (const TSiteDevice &device : read.Devices)
            require(device.MAC != 0);
    }
    return 0;
}
