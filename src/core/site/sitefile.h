#pragma once

#include "core/site/site.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// A site file is JSON, one object per remembered device keyed by its MAC address:
//
//   {"format": "marivolen-site", "version": 2,
//    "devices": {"00:50:C2:7A:10:11": {"name": "...", "typeName": "...",
//                                      "typeCode": "0x08050200", "ip": "10.77.10.11",
//                                      "firmware": "2.4.1", "adapter": "eth0",
//                                      "mask": "255.255.255.0", "gateway": "10.77.10.1",
//                                      "dns1": "10.77.10.1", "dns2": "", "httpPort": 80,
//                                      "https": false, "dhcp": false,
//                                      "firstSeen": "2026-12-17T08:40:12.000Z",
//                                      "lastSeen": "2026-12-17T09:02:55.000Z", "note": "..."}}}
//
// Version 3 added what was done at the site, oldest first, beside the devices:
//
//    "events": [{"kind": "upgrade", "time": "2026-12-17T09:10:00.000Z", "technician": "...",
//                "mac": "00:50:C2:7A:10:11", "name": "...", "ip": "...", "typeName": "...",
//                "outcome": "Verified", "file": "...", "sha256": "...",
//                "firmwareBefore": "2.4.1", "firmwareAfter": "2.5.0",
//                "changes": [{"setting": "IP address", "before": "...", "after": "..."}],
//                "otherMac": "00:50:C2:7A:10:99"}]
//
// "kind" is one of "upgrade", "settings", "replacement", "forgotten", "note", "new", "missing";
// every other key may be absent when empty. Sites of versions 1 and 2 open with no events.
//
// The entry of a device that another replaced also holds "replacedBy" (the MAC of the device
// that took its place) and "replacedOn" (a time). Every key but the MAC may be absent: a site of
// an earlier release has no settings but name, address and firmware.
// Times are UTC in ISO 8601 (absent when not known). The format marker and the version keep
// the program from taking another program's JSON, or a later layout, for its own. Version 2
// added the settings and the replacement: a release that knows only version 1 refuses such a
// site rather than writing it back without them; version 3 keeps the events from a release that
// would drop them the same way.
inline constexpr int SiteFileVersion = 3;

QByteArray FormatSite(const TSite &site);

// Why a file's content is no site this program can use.
struct TSiteFault
{
    enum class Kind
    {
        Foreign, // another program's file
        Later,   // a site of a later version of this program
        Damaged, // ours, but cut short or edited into something unreadable
    };
    Kind What;
    QString Reason; // where and why, for the user
};

// Reads a site file's content into `site`. One rule for opening and for replacing: a file that
// this refuses is neither opened nor written over.
std::optional<TSiteFault> CheckSite(const QByteArray &content, TSite &site);
// The same, with only the reason.
std::optional<QString> ParseSite(const QByteArray &content, TSite &site);

struct TSiteLoad
{
    TSite Site;
    std::optional<QString> Error; // the whole message, naming the file; the file is untouched
    // Said to the user when the site was damaged and its backup was opened in its place.
    std::optional<QString> Notice;
};

// Reads the site under its lock. A missing file is an empty site: the first visit. A damaged
// site whose backup opens is read from the backup, with a notice.
TSiteLoad LoadSiteFile(const QString &path);

// Where the previous copy of a site is kept while the site is rewritten in place.
QString SiteBackupPath(const QString &path);

// Changes the site at `path` without losing what another program wrote to it since it was
// read: under the site's lock, reads it afresh (missing = empty site), applies `change` (this
// program's own change only: devices seen, a note, a forget, a replacement, and the events that
// record them: added here, so that two programs recording at once lose none) and writes it back
// whole. Where the file cannot be replaced whole (a colleague's file in a shared folder) it is
// rewritten in place, its previous copy first written whole to SiteBackupPath. A file that
// LoadSiteFile refuses is left alone. Returns the message to show, or nothing when the site was
// written; then `result` gets the site as written and `notice` what LoadSiteFile would say.
std::optional<QString> UpdateSiteFile(const QString &path,
                                      const std::function<void(TSite &)> &change,
                                      TSite *result = nullptr, QString *notice = nullptr);

// Writes `site` as the whole content of the site at `path`, with UpdateSiteFile's lock, backup
// and refusals.
std::optional<QString> SaveSiteFile(const QString &path, const TSite &site);

// The per-user site of the window program named `title`, beside its settings.
QString DefaultSitePath(const QString &title);
