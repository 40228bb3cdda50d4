#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <variant>

// One device setting as it travels in a locator option: never set, a number of the width the
// device sent, or a text. The width matters because settings are written back with it.
class TOptionValue
{
public:
    enum class Kind
    {
        Empty,
        U8,
        U16,
        U32,
        I32,
        Text
    };

    TOptionValue() = default;
    static TOptionValue fromU8(quint8 v) { return TOptionValue(v); }
    static TOptionValue fromU16(quint16 v) { return TOptionValue(v); }
    static TOptionValue fromU32(quint32 v) { return TOptionValue(v); }
    static TOptionValue fromI32(qint32 v) { return TOptionValue(v); }
    static TOptionValue fromText(const QString &v) { return TOptionValue(v); }

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNumber() const { return !isEmpty() && kind() != Kind::Text; }

    // The platform's variant-to-text rule: text unchanged, numbers in decimal, empty as "".
    QString toText() const;
    // The slot taken as an integer: 0 when empty; a text is read as a decimal number (0 if not
    // one).
    qint64 toInteger() const;
    // The low 32 bits of toInteger(), as the configuration and type lookups read a slot.
    quint32 toU32() const { return static_cast<quint32>(toInteger()); }

    bool operator==(const TOptionValue &other) const = default;

private:
    template <typename T> explicit TOptionValue(T v) : m_value(std::move(v)) {}

    std::variant<std::monostate, quint8, quint16, quint32, qint32, QString> m_value;
};

inline constexpr int OptionSlotCount = 15;

// The fifteen settings of a device; slot k holds the value of option tag k + 1.
using TOptions = std::array<TOptionValue, OptionSlotCount>;

// Slot numbers of the settings the system reads.
namespace OptionSlot {
inline constexpr int SubnetMask = 0;
inline constexpr int IPAddress = 1;
inline constexpr int Gateway = 2;
inline constexpr int HttpPort = 3;
inline constexpr int TypeName = 4;
inline constexpr int Flags = 5;
inline constexpr int DeviceName = 6;
inline constexpr int FirmwareVersion = 11;
inline constexpr int DeviceType = 12;
inline constexpr int Dns1 = 13;
inline constexpr int Dns2 = 14;
} // namespace OptionSlot
