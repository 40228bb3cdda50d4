#pragma once

#include "core/devices/deviceinfo.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// One row of a firmware catalogue: the file that devices of one type get, and the firmware text
// they report once they run it.
struct TCatalogueEntry
{
    // The type the row is for: a code of the device-type table, or (Code 0) the type name that
    // devices report, compared without regard to case.
    quint32 Code = 0;
    QString TypeName;
    QString File;    // absolute, cleaned
    QString Version; // as written, trimmed
    int Line = 0;    // in the catalogue file
};

// A fault of a catalogue and its place; Line 0 when it concerns the whole file.
struct TCatalogueError
{
    int Line = 0;
    QString Message;
};

// The firmware for each device type of a mixed site, read from a CSV file a technician keeps
// beside the firmware files and edits in a spreadsheet. The header names the columns `type`,
// `file` and `version` in any order and any case; other columns (a remark) are passed over.
//
// - type: a type code ("0x08050200", or decimal) that the device-type table holds, or the type
//   name devices report. A type given twice is refused, at its second line.
// - file: relative to the catalogue's folder, '/' or '\' between folders, so that the catalogue
//   and its files can be copied elsewhere as one folder. An absolute path is refused (it would
//   name another file, or none, on the next machine); ".." is allowed, the file must exist.
//   For a type code, the upgrade rules of that type must accept the file.
// - version: the firmware text the device reports after the upgrade; never empty.
class TFirmwareCatalogue
{
public:
    // Reads the catalogue's bytes; `folder` is where its relative paths start. The first fault
    // ends the reading.
    static TFirmwareCatalogue Read(QByteArrayView data, const QString &folder);
    // Reads the file; a fault is said as "FILE:LINE: reason" by ErrorText.
    static TFirmwareCatalogue Load(const QString &fileName);

    const std::optional<TCatalogueError> &Error() const { return m_error; }
    // "FILE:LINE: reason", or "FILE: reason" for a fault of the whole file; empty without fault.
    QString ErrorText() const;
    // The same form for any fault of this catalogue, CheckDevices' included.
    QString FormatError(const TCatalogueError &error) const;
    QString FileName() const { return m_fileName; }
    const QList<TCatalogueEntry> &Entries() const { return m_entries; }

    // What a device gets: the row of its type code, else the row of the type name it reports.
    struct TLookup
    {
        const TCatalogueEntry *Entry = nullptr;
        QString SkipReason; // "no firmware for <type> in the catalogue" when there is no row
    };
    TLookup FileFor(const TInfo &device) const;

    // The checks that need the devices of the run, before anything is sent to them: a row by
    // type name whose file the rules of a device reporting that name refuse, and a device that
    // both a code row and a name row claim. Said by FormatError.
    std::optional<TCatalogueError> CheckDevices(const QList<TInfo> &devices) const;

private:
    QString m_fileName;
    QList<TCatalogueEntry> m_entries;
    std::optional<TCatalogueError> m_error;
};

// "0x08050200": how the catalogue and its messages write a type code.
QString TypeCodeText(quint32 code);
