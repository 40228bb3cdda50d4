// Any bytes as a version block: the parser and the reader on top of it must stay inside them.
#include "core/branding/versionblock.h"
#include "core/branding/versioninfo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView block(data, qsizetype(size));
    if (const auto parsed = ParseVersionBlock(block)) {
        (void)parsed->Value(u"FileVersion");
        (void)parsed->FirstTranslationTable();
    }
    TVersionInfo info{TVersionInfo::Unread{}};
    info.GetInfoFromBlock(block);
    (void)SplitFileVersion(info.FileVersion);
    return 0;
}
