#include "core/branding/versionresource.h"

#include <windows.h>
#include <winver.h>

#include <string>

// The block GetFileVersionInfoW returns has the same layout as the one stored in ELF files, so
// one parser (ParseVersionBlock) reads both and VerQueryValueW is not needed.
std::optional<QByteArray> ReadVersionBlock(const QString &fileName)
{
    const std::wstring path = fileName.toStdWString();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0)
        return std::nullopt;
    QByteArray block(qsizetype(size), '\0');
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data()))
        return std::nullopt;
    return block;
}
