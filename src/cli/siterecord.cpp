/*
 * Writes the outcome of a command-line run into a site file. The technician comes from
 * --technician, else the stored window setting. RecordSiteEvents updates the site through
 * UpdateSiteFile, recording devices and appending events. RecordRunInSite maps a failed write onto
 * the run's exit status.
 */
#include "cli/siterecord.h"

#include "core/settings/propertiessettings.h"
#include "core/settings/techniciansetting.h"
#include "core/site/sitefile.h"

using namespace Qt::StringLiterals;

QString CliTechnician(const CliArguments &args)
{
    if (!args.Technician.isEmpty())
        return args.Technician;
    return ReadTechnicianSetting(CliWindowProgramTitle());
}

std::optional<QString> RecordSiteEvents(const QString &path, const QList<TSiteEvent> &events,
                                        const QList<TInfo> &devices, const QDateTime &when)
{
    // With no path or nothing to add, the file is not touched and no error is returned.
    if (path.isEmpty() || (events.isEmpty() && devices.isEmpty()))
        return std::nullopt;
    return UpdateSiteFile(path, [&](TSite &site) {
        for (const TInfo &device : devices) {
            // The run knows the local address it reached the device from, not the adapter's
            // name a scan recorded.
            const TSiteDevice *known = site.Find(device.MAC);
            // The remembered adapter name is read before Record and put back on a copy of the
            // recorded device afterwards; a device new to the site gets no adapter.
            const QString adapter = known ? known->Adapter : QString();
            site.Record({device}, when);
            if (!adapter.isEmpty()) {
                if (const TSiteDevice *now = site.Find(device.MAC)) {
                    TSiteDevice kept = *now;
                    kept.Adapter = adapter;
                    site.Insert(kept);
                }
            }
        }
        for (const TSiteEvent &event : events)
            site.AddEvent(event);
    });
}

int RecordRunInSite(const CliArguments &args, const QList<TSiteEvent> &events,
                    const QList<TInfo> &devices, const QDateTime &when, int status,
                    QTextStream &err)
{
    const auto error = RecordSiteEvents(args.SiteFile, events, devices, when);
    if (!error)
        return status;
    err << u"marivolen-cli: "_s << *error << Qt::endl;
    // For example, Done with an unwritable site becomes SiteNotWritten, while a failed run keeps
    // its own status.
    return status == CliExit::Done ? CliExit::SiteNotWritten : status;
}
