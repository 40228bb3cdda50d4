#pragma once

#include <QString>

// The technician whose name every event a flow records in a site carries: the text value
// "Technician" of the program's settings, the user's login name while it is unset or empty.
inline constexpr QStringView TechnicianValueName = u"Technician";

QString ReadTechnicianSetting(const QString &title);
// An empty name clears the value: the login name is used again. Unwritable settings are
// ignored, as the MAC log's path is.
void WriteTechnicianSetting(const QString &title, const QString &name);
// The name the user logged in with; "" when the system does not say.
QString LoginName();
