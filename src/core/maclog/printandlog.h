#pragma once

#include "core/devices/deviceinfo.h"
#include "core/maclog/maclog.h"

#include <QString>

#include <functional>

// Print MAC Address, as the window and the command line run it: the label of a device of a
// known type, and its address added to the MAC log while the page is open, once the label has
// been made. The label prints whether the address was logged before or not.

// Puts the label of mac on a page titled title, runs whilePageOpen once the label is on it and
// before the page is sent, and returns why the label was not made or not sent (empty when it
// went out). whilePageOpen does not run when the label could not be made.
using TPrintLabelStep = std::function<QString(const QString &title, const QString &mac,
                                              const std::function<void()> &whilePageOpen)>;

struct TPrintAndLogResult
{
    bool KnownType = false; // false: the device's type is not in the table; nothing was done
    QString Mac;            // the MAC text with "-"
    QString PrintError;     // empty when the label went out
    bool LogTried = false;  // the label was made, so the log was written or tried
    TMacLogResult Logged;   // meaningful when LogTried
};

// programTitle starts the print job's title, the MAC text ends it.
TPrintAndLogResult PrintAndLogMacLabel(const TInfo &device, const QString &programTitle,
                                       const QString &logFile, const TPrintLabelStep &print);
