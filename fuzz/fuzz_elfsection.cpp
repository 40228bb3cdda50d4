// Any bytes as an executable file: find the version section, then read the block in it.
#include "core/branding/elfsection.h"
#include "core/branding/versioninfo.h"
#include "core/branding/versionresource.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView image(data, qsizetype(size));
    if (const auto section = ReadElfSection(image, VersionSectionName)) {
        TVersionInfo info{TVersionInfo::Unread{}};
        info.GetInfoFromBlock(*section);
    }
    return 0;
}
