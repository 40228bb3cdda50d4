/*
 * Maps the whole file read-only and lets ReadElfSection find the version section in that mapping.
 * The section is copied into a QByteArray before unmapping, because a view into the mapping would
 * dangle afterwards.
 */
#include "core/branding/versionresource.h"

#include "core/branding/elfsection.h"

#include <QFile>

std::optional<QByteArray> ReadVersionBlock(const QString &fileName)
{
    if (fileName.isEmpty())
        return std::nullopt;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    // An empty file is not mapped, so it yields nullopt like an unreadable one.
    uchar *mapped = size > 0 ? file.map(0, size) : nullptr;
    if (!mapped)
        return std::nullopt;

    std::optional<QByteArray> block;
    const QByteArrayView image(mapped, qsizetype(size));
    if (const auto section = ReadElfSection(image, VersionSectionName))
        block = section->toByteArray();
    file.unmap(mapped);
    return block;
}
