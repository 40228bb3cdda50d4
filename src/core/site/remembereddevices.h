#pragma once

#include "core/site/site.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The site behind the grid: the devices remembered from earlier visits, what the grid says of
// each, and the file they are kept in. The marks of a scan compare it with the site as it was
// when the scan began, so they stay until the next scan.
//
// Another window or a CLI may write the same file meanwhile. So every change (a scan's devices,
// a note, a list read back, a forget, a replacement) is kept as a change, applied to the site
// here at once and to the file as it is then when saved; after each save this holds what the
// file holds.
class TRememberedDevices
{
public:
    using TChange = std::function<void(TSite &)>;

    // Whether a site is in use at all; without one the grid is a plain scan list.
    bool IsOpen() const { return m_open; }
    // Empty while the site is not kept in a file (its file was refused, or a list was opened
    // without a site).
    const QString &Path() const { return m_path; }
    const TSite &Site() const { return m_site; }

    // Takes the site of `path`; a missing file is an empty site. On an error the site is
    // empty and kept in no file, so the refused file is never written.
    std::optional<QString> Open(const QString &path);
    // What opening or saving had to tell beside an error (a damaged site opened from its
    // backup); empty once taken.
    QString TakeNotice() { return std::exchange(m_notice, {}); }
    // Writes this site to `path`, replacing what the file held, and keeps it there from now.
    std::optional<QString> SaveAs(const QString &path);
    // Writes the changes made since the last save to the site's file, over what others wrote
    // there meanwhile; nothing when it has none. Changes that could not be written are kept for
    // the next save.
    std::optional<QString> Save();
    // Remembers a list's devices, opening an unsaved site if none is open. Returns how many
    // were new.
    qsizetype RememberList(const QList<TSiteDevice> &devices);

    void ScanStarted() { m_baseline = m_site; }
    void ScanEnded(const QList<TInfo> &devices, const QDateTime &time,
                   const QMap<QString, QString> &adapters);
    void SetNote(const TSiteDevice &device, const QString &note);
    // Returns false when no device of that MAC is remembered.
    bool Forget(quint64 mac);
    // Events of what was done, made from the site as the change finds it: here at once, and
    // in the file under its lock at the save, so that a scan's events see what another window
    // recorded meanwhile and two windows lose none.
    void AddEvents(std::function<QList<TSiteEvent>(const TSite &site)> make);
    // See TSite::RecordReplacement.
    bool RecordReplacement(quint64 oldMac, const TSiteDevice &newDevice, const QDateTime &when);

    // The remembered devices that are not among `devices`, in MAC order.
    QList<TSiteDevice> AbsentFrom(const QList<TInfo> &devices) const;

    // "New", "Changed: 10.0.0.5 -> 10.0.0.9", or a mark of the watch; empty for none.
    QString StateOf(const TInfo &device) const;
    // "not seen since 2026-12-17 09:40", "Gone" when the watch says so, or
    // "replaced by 00:50:C2:7A:10:12 on 2026-12-17".
    QString StateOfAbsent(const TSiteDevice &device) const;
    QString NoteOf(quint64 mac) const;

    // The watch's marks of its last scan, by MAC, shown in place of the site's own.
    void SetWatchMarks(QHash<quint64, QString> marks) { m_watchMarks = std::move(marks); }

private:
    void Change(TChange change);

    bool m_open = false;
    QString m_path;
    TSite m_site;
    TSite m_baseline;
    QList<TChange> m_unsaved;
    QString m_notice;
    QHash<quint64, QString> m_watchMarks;
};
