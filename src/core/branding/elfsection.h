#pragma once

#include <QByteArrayView>

#include <optional>

// The contents of the section called `name` in an ELF image (32- or 64-bit, either byte order),
// as a view into `image`. Every header field is checked against the image first, so any bytes
// are safe to pass. Returns nullopt when the image is not ELF, has no such section, or the
// section has no contents inside the image.
std::optional<QByteArrayView> ReadElfSection(QByteArrayView image, QByteArrayView name);
