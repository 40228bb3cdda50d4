#pragma once

#include <QStringView>

// The program's named texts: the edition links and the device grid's column titles.
namespace NamedTexts {
inline constexpr QStringView default_link = u"https://korvane.example.com/";
// A second product site, despite the name.
inline constexpr QStringView default_mail = u"https://products.example.com/";
inline constexpr QStringView korvane_link = default_link;
inline constexpr QStringView korvane_mail = default_mail;
inline constexpr QStringView daverin_link = u"";
inline constexpr QStringView daverin_mail = u"";
inline constexpr QStringView nom = u"Name";
inline constexpr QStringView type = u"Type";
inline constexpr QStringView ip_address = u"IP Address";
inline constexpr QStringView mac_address = u"MAC Address";
} // namespace NamedTexts
