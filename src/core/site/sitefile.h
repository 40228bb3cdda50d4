#pragma once

#include "core/site/site.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A site file is JSON, one object per remembered device keyed by its MAC address:
//
//   {"format": "marivolen-site", "version": 1,
//    "devices": {"00:50:C2:7A:10:11": {"name": "...", "typeName": "...",
//                                      "typeCode": "0x08050200", "ip": "10.77.10.11",
//                                      "firmware": "2.4.1", "adapter": "eth0",
//                                      "firstSeen": "2026-12-17T08:40:12.000Z",
//                                      "lastSeen": "2026-12-17T09:02:55.000Z", "note": "..."}}}
//
// Times are UTC in ISO 8601 (absent when not known). The format marker and the version keep
// the program from taking another program's JSON, or a later layout, for its own.
inline constexpr int SiteFileVersion = 1;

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
};

// A missing file is an empty site: the first visit.
TSiteLoad LoadSiteFile(const QString &path);

// Replaces the file whole or not at all. A file at `path` that CheckSite refuses is left alone.
// Returns the message to show, or nothing when the site was written.
std::optional<QString> SaveSiteFile(const QString &path, const TSite &site);

// The per-user site of the window program named `title`, beside its settings.
QString DefaultSitePath(const QString &title);
