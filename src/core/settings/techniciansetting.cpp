#include "core/settings/techniciansetting.h"

#include "core/settings/propertiessettings.h"

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

QString LoginName()
{
    // The variables a login sets, the Windows one last.
    for (const char *name : {"USER", "LOGNAME", "USERNAME"}) {
        const QString value = qEnvironmentVariable(name).trimmed();
        if (!value.isEmpty())
            return value;
    }
#ifdef Q_OS_UNIX
    // A program started with a cleared environment (sudo, a test network, a service) still runs
    // as someone.
    if (const passwd *user = ::getpwuid(::geteuid()); user && user->pw_name)
        return QString::fromLocal8Bit(user->pw_name);
#endif
    return {};
}

QString ReadTechnicianSetting(const QString &title)
{
    const QVariant value = OpenProperties(title)->value(TechnicianValueName);
    const QString name =
        value.typeId() == QMetaType::QString ? value.toString().trimmed() : QString();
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
