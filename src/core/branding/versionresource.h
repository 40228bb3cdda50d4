#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// On ELF platforms the build tools store the version block in this non-loaded section
// (see marivolen_stamp_version in cmake/VersionResource.cmake).
inline constexpr char VersionSectionName[] = ".mvversion";

// The raw version block of an executable file: the ELF section above, or the file's version
// resource on Windows. nullopt when the file cannot be read or has none.
std::optional<QByteArray> ReadVersionBlock(const QString &fileName);
