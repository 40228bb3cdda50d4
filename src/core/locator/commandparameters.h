#pragma once

#include "core/locator/optionvalue.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The commands a locator worker runs. The values are the worker's own and never go on the
// wire; a value outside this list is refused by the worker.
enum class LocatorCommandCode : int
{
    Scan = 0,
    ConfigWithPort = 1,
    Config = 2,
    TftpUpgrade = 3,
    FtpUpgrade = 4,
    FtpConfig = 5,
    FtpArchive = 6,
    Dropbear = 9,
};

// What one command is to do, as a Prepare operation describes it. Only the fields of its
// command are read.
struct TCommandParameters
{
    LocatorCommandCode Command = LocatorCommandCode::Scan;
    QString Host; // the device's address text (uploads, Dropbear)
    // The device's locator address: settings go to it; an upload's acknowledgement must name
    // it (0: any from the device's address).
    quint64 Target = 0;
    TOptions Options; // the settings to write
    QString FileName; // the local file to send
    // A configuration list's files, as the upgrade rules accepted them, in the order to send.
    QStringList Files;
};
