/*
 * Builds the request bytes of the locator commands. Each builder starts from BuildRequest with a
 * command code, a target address and the family, then appends request tags or options. The
 * settings request walks a fixed table in order and converts each setting to its width on the
 * wire. The host requests turn dotted text into the target's IP form.
 */
#include "core/locator/locatorrequests.h"

namespace {

// One option of the settings request: its tag and the number width it has on the wire.
struct TSettingOption
{
    quint16 Tag;
    TOptionValue::Kind Width;
};

// The order the devices expect; the port line is left out without a web interface.
constexpr TSettingOption SettingOptions[] = {
    {1, TOptionValue::Kind::U32},  {2, TOptionValue::Kind::U32}, {3, TOptionValue::Kind::U32},
    {4, TOptionValue::Kind::U16},  {6, TOptionValue::Kind::U8},  {14, TOptionValue::Kind::U32},
    {15, TOptionValue::Kind::U32},
};

constexpr quint16 PortTag = 4;

} // namespace

TSendBuf BuildScanRequest(quint16 family)
{
    TSendBuf request = BuildRequest(WireCommand::Scan, AllDevices, family);
    for (const quint16 tag : ScanRequestTags)
        AddRequestTag(request, tag);
    return request;
}

TSendBuf BuildSettingsRequest(const TOptions &options, quint64 target, bool withPort,
                              quint16 family)
{
    TSendBuf request = BuildRequest(WireCommand::WriteSettings, target, family);
    for (const auto &option : SettingOptions) {
        // Without a web interface the port option is skipped, and the remaining options keep their
        // table order.
        if (option.Tag == PortTag && !withPort)
            continue;
        // The options are indexed by tag minus one, so tag 14 reads options[13].
        AddOption(request, option.Tag, SettingAtWireWidth(options[option.Tag - 1], option.Width));
    }
    return request;
}

TSendBuf BuildDropbearRequest(const QString &host, quint16 family)
{
    return BuildHostRequest(WireCommand::Dropbear, host, family);
}

TSendBuf BuildHostRequest(quint8 command, const QString &host, quint16 family)
{
    return BuildRequest(command, MakeIPForm(TextToIP(host)), family);
}

TOptionValue SettingAtWireWidth(const TOptionValue &value, TOptionValue::Kind width)
{
    // The value passes through quint32 and is then truncated to the width's low bits: 300 sent at
    // U8 becomes 44, and a signed port of 8080 stays 8080 at U16. Any other kind is returned
    // unchanged.
    const auto number = static_cast<quint32>(value.toInteger());
    switch (width) {
    case TOptionValue::Kind::U8:
        return TOptionValue::fromU8(static_cast<quint8>(number));
    case TOptionValue::Kind::U16:
        return TOptionValue::fromU16(static_cast<quint16>(number));
    case TOptionValue::Kind::U32:
        return TOptionValue::fromU32(number);
    default:
        return value;
    }
}
