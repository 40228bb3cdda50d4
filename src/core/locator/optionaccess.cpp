/*
 * Reads and writes one setting slot as a flag bit, a dotted IPv4 address or a signed integer.
 * Reads go through toU32 or toInteger, so an empty slot reads as 0.
 */
#include "core/locator/optionaccess.h"

#include "core/locator/locatordatagram.h"

namespace {

quint32 bitMask(int bit)
{
    // The bit number is taken modulo 32: bit 33 acts as bit 1.
    return quint32(1) << (bit & 31);
}

// Flags keep the width the device sent them with, so the other bits go back as received.
TOptionValue withNumber(const TOptionValue &like, quint32 value)
{
    // Text and empty slots fall to the default and come back as U32.
    switch (like.kind()) {
    case TOptionValue::Kind::U8:
        return TOptionValue::fromU8(static_cast<quint8>(value));
    case TOptionValue::Kind::U16:
        return TOptionValue::fromU16(static_cast<quint16>(value));
    case TOptionValue::Kind::I32:
        return TOptionValue::fromI32(static_cast<qint32>(value));
    default:
        return TOptionValue::fromU32(value);
    }
}

} // namespace

bool GetOptionBit(const TOptionValue &slot, int bit)
{
    return (slot.toU32() & bitMask(bit)) == bitMask(bit);
}

void SetOptionBit(TOptionValue &slot, int bit, bool value)
{
    const quint32 current = slot.toU32();
    // Setting Dhcp (bit 4) on a U8 slot holding 0x80 gives U8 0x90.
    slot = withNumber(slot, value ? current | bitMask(bit) : current & ~bitMask(bit));
}

QString GetOptionAddress(const TOptionValue &slot)
{
    return IPToText(slot.toU32());
}

void SetOptionAddress(TOptionValue &slot, const QString &address)
{
    // Always stored as U32, whatever kind the slot held before.
    slot = TOptionValue::fromU32(TextToIP(address));
}

qint32 GetOptionInteger(const TOptionValue &slot)
{
    return static_cast<qint32>(slot.toInteger());
}

void SetOptionInteger(TOptionValue &slot, qint32 value)
{
    slot = TOptionValue::fromI32(value);
}
