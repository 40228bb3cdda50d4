/*
 * Gives the technician's name: the trimmed stored value, or the login name from the environment
 * when none is stored. Writing stores a name trimmed, or removes it when blank.
 */
#include "core/settings/techniciansetting.h"

#include "core/settings/propertiessettings.h"

using namespace Qt::StringLiterals;

QString LoginName()
{
    // The variables a login sets, the Windows one last; none is there for a service.
    for (const char *name : {"USER", "LOGNAME", "USERNAME"}) {
        const QString value = qEnvironmentVariable(name).trimmed();
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QString ReadTechnicianSetting(const QString &title)
{
    const QVariant value = OpenProperties(title)->value(TechnicianValueName);
    const QString name =
        value.typeId() == QMetaType::QString ? value.toString().trimmed() : QString();
    // A stored value of spaces only counts as unset.
    return name.isEmpty() ? LoginName() : name;
}

void WriteTechnicianSetting(const QString &title, const QString &name)
{
    const auto settings = OpenProperties(title);
    if (name.trimmed().isEmpty())
        settings->remove(TechnicianValueName);
    else
        settings->setValue(TechnicianValueName, name.trimmed());
    settings->sync();
}
