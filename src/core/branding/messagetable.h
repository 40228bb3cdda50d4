#pragma once

#include <QString>
#include <QStringView>

#include <array>

inline constexpr int MessageCount = 11;

// Device error messages, indexed by error code. A "%s" takes the one argument.
extern const std::array<QStringView, MessageCount> MessageTable;

// The codes of MessageTable.
namespace DeviceError {
enum Code : int
{
    NotResponding = 0,
    FileNotFound = 1,
    TransferError = 2,
    VerifyError = 3,
    ConfigNotCompatible = 4,
    ConnectionError = 5,
    LoginsMustDiffer = 6,
    NeedImageOrRomBin = 7,
    NeedBin = 8,
    NeedBinOrCfg = 9,
    NeedZipOrGz = 10,
};
} // namespace DeviceError

// The message for `code` with its "%s" replaced by `arg`; a message without "%s" is returned
// unchanged. A code outside the table gives a generic text naming the code, never a crash.
QString FormatDeviceError(int code, const QString &arg);
