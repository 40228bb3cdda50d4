#pragma once

#include "core/devices/hiddenprocess.h"
#include "gui/label/labelprinter.h"

#include "core/branding/edition.h"
#include "core/devices/deviceinfo.h"
#include "core/locator/locatorcommand.h"
#include "core/upgrade/fleetupgrade.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Everything through which the main window reaches beyond itself. An empty member gets the
// program's own: the locator worker, the default browser, a hidden child process, an error box
// and the edition of the program's build. Tests hand in fakes.
struct TFormMainServices
{
    TLocatorCommandFactory CreateCommand;
    std::function<bool(const QUrl &)> OpenUrl;
    TProcessRunner RunProcess;
    std::function<void(const QString &)> ShowError;
    std::function<void(const QString &)> ShowWarning;
    // Asks a yes-or-no question whose safe answer is no; true for yes. Empty: a warning box.
    std::function<bool(const QString &)> Confirm;
    // Empty: the user's default printer.
    TLabelPrinter PrintLabel;
    // Shows the Options dialog with the MAC log's path and the technician: 1 for OK with them
    // changed in place, 2 for Cancel. Empty: the program's own dialog.
    std::function<int(QString &macFileName, QString &technician)> OptionsDialog;
    // When set, the window runs this edition instead of the one of the program's build.
    std::optional<TEditionSettings> Edition;
    // Empty: the program file's name.
    QString Title;
    // Tells the user of a device that appeared while watching. Empty: a notification of the
    // desktop's system tray, where there is one.
    std::function<void(const QString &text)> Notify;
    // The commands and waits of an upgrade of several devices; its defaults are the program's
    // own. An empty ARP flush gets RunProcess's.
    TFleetOptions Fleet;
};

// Shows the device's settings for editing; 1 for OK (the entry then holds the new settings),
// 2 for Cancel.
using TConfigDialog = std::function<int(TInfo &entry)>;

// Shows "Configure devices" for the selected devices, in the grid's order, beside every listed
// device; true when it sent settings, so that the window scans again.
using TConfigureDevicesDialog =
    std::function<bool(const QList<TInfo> &selected, const QList<TInfo> &listed)>;
