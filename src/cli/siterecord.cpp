#include "cli/siterecord.h"

#include "core/settings/propertiessettings.h"
#include "core/settings/techniciansetting.h"
#include "core/site/sitefile.h"

QString CliTechnician(const CliArguments &args)
{
    if (!args.Technician.isEmpty())
        return args.Technician;
    return ReadTechnicianSetting(CliWindowProgramTitle());
}

std::optional<QString> RecordSiteEvents(const QString &path, const QList<TSiteEvent> &events)
{
    if (path.isEmpty() || events.isEmpty())
        return std::nullopt;
    return UpdateSiteFile(path, [&events](TSite &site) {
        for (const TSiteEvent &event : events)
            site.AddEvent(event);
    });
}
