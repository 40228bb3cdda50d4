/*
 * Converts a slot to text or to an integer by visiting the variant: empty gives "" or 0, and
 * numbers are widened.
 */
#include "core/locator/optionvalue.h"

QString TOptionValue::toText() const
{
    return std::visit(
        [](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return QString();
            else if constexpr (std::is_same_v<T, QString>)
                return v;
            else
                return QString::number(v);
        },
        m_value);
}

qint64 TOptionValue::toInteger() const
{
    return std::visit(
        [](const auto &v) -> qint64 {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return 0;
            else if constexpr (std::is_same_v<T, QString>)
                return v.trimmed().toLongLong();
            else
                return static_cast<qint64>(v);
        },
        m_value);
}
