#pragma once

#include "core/transfer/sentname.h"

#include "core/locator/commandparameters.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// What the upgrade rules say about sending a file to a device: either a command and the files it
// sends, or why nothing may be sent.
struct TUpgradeCheck
{
    // The upload command to run; none when the file is refused. No command value stands for a
    // refusal, so a refusal can never be taken for a command.
    std::optional<LocatorCommandCode> Command;
    // What the command sends, in this order: the chosen file itself, or for a configuration list
    // the files it names, resolved in the list's folder, exactly as they were checked.
    QStringList Files;

    // A refusal: the message table entry and its argument, or -1 when the cause is not one of the
    // table's (a list that could not be read or that names a file outside its folder, a device
    // type that has no upgrade method). Message is the text to show in every case.
    int MessageCode = -1;
    QString MessageArgument;
    QString Message;

    bool Accepted() const { return Command.has_value(); }
};

// Applies the upgrade rules of the device's type to a chosen file: the file must exist, the
// type must have an upgrade method, the file's extension (and for FTP firmware its name) must
// fit that method, every file a configuration list names must exist in the list's folder, and
// every name that goes to the device (an archive's, each listed file's) must survive the
// device's code page. Reads the list but nothing else; sends nothing.
TUpgradeCheck CheckUpgradeFile(quint32 deviceType, const QString &fileName);
