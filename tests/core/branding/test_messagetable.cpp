/*
 * Checks FormatDeviceError against a table of codes and arguments. Known codes give their fixed
 * texts, with the argument inserted only into texts that take one, and never into messages such as
 * "Device not responding". Codes outside the table give an unknown-error text with the number,
 * plus ": " and the argument when one is given.
 */
#include "core/branding/messagetable.h"
#include "printers.h"

#include <QStringList>

#include <climits>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct FormatCase
{
    const char *Name;
    // Code is a plain int, so values outside the enum, such as -1 and INT_MAX, can be passed.
    int Code;
    QString Arg;
    QString Expected;
};

void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << c.Name;
}

// The expected texts are compared whole, so any change to a message text must be copied here
// exactly.
const FormatCase FormatCases[] = {
    {"not_responding", DeviceError::NotResponding, u"x"_s, u"Device not responding"_s},
    {"file_not_found", DeviceError::FileNotFound, u"a.bin"_s, u"File a.bin not found!"_s},
    {"file_not_found_empty_arg", DeviceError::FileNotFound, QString(), u"File  not found!"_s},
    {"transfer", DeviceError::TransferError, u"timeout"_s, u"Transfert Error: timeout"_s},
    {"verify", DeviceError::VerifyError, QString(), u"Verify Error"_s},
    {"config", DeviceError::ConfigNotCompatible, u"x"_s,
     u"Config file not compatible with destination device"_s},
    {"connection", DeviceError::ConnectionError, u"Socket Error # 10049"_s,
     u"Connection Error: Socket Error # 10049"_s},
    {"logins", DeviceError::LoginsMustDiffer, u"admin"_s, u"admin : Logins must be different!"_s},
    {"image_or_rom", DeviceError::NeedImageOrRomBin, u"a.txt"_s,
     u"File must be *.image.bin or *.rom.bin"_s},
    {"bin", DeviceError::NeedBin, u"a.txt"_s, u"File must be *.bin"_s},
    {"bin_or_cfg", DeviceError::NeedBinOrCfg, u"a.txt"_s, u"File must be *.bin or *.cfg"_s},
    {"zip_or_gz", DeviceError::NeedZipOrGz, u"a.txt"_s, u"File must be *.zip or *.gz"_s},
    // The argument is inserted as it is, never formatted itself.
    {"arg_with_placeholder", DeviceError::FileNotFound, u"%s %1"_s, u"File %s %1 not found!"_s},
    {"error_code_negative", -1, QString(), u"Unknown device error -1"_s},
    {"error_code_past_table", MessageCount, u"lost"_s, u"Unknown device error 11: lost"_s},
    {"error_code_max", INT_MAX, QString(), u"Unknown device error 2147483647"_s},
};

class FormatDeviceErrorTest : public testing::TestWithParam<FormatCase>
{
};

} // namespace

TEST_P(FormatDeviceErrorTest, Text)
{
    // The same row supplies the code, the argument and the expected text.
    EXPECT_EQ(FormatDeviceError(GetParam().Code, GetParam().Arg), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FormatDeviceErrorTest, testing::ValuesIn(FormatCases),
                         [](const auto &row) { return std::string(row.param.Name); });
