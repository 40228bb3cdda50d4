#pragma once

#include "core/locator/commandoutcome.h"
#include "core/locator/locatorexchange.h"
#include "core/locator/optionvalue.h"
#include "core/transfer/ftplogin.h"

#include <QString>
#include <QStringList>

// Codes of the commands a locator worker runs.
namespace LocatorCommandCode {
inline constexpr int Scan = 0;
inline constexpr int ConfigWithPort = 1;
inline constexpr int Config = 2;
inline constexpr int TftpUpgrade = 3;
inline constexpr int FtpUpgrade = 4;
inline constexpr int FtpConfig = 5;
inline constexpr int FtpArchive = 6;
inline constexpr int Dropbear = 9;
} // namespace LocatorCommandCode

// The inputs of one command, as its Prepare operation stored them.
struct TCommandParameters
{
    int Command = LocatorCommandCode::Scan;
    QString Host;       // the device's address text (uploads, Dropbear)
    quint64 Target = 0; // the device's locator address (settings)
    TOptions Options;   // the settings to write
    QString FileName;   // the local file to send
    // A configuration list's files, as the upgrade rules accepted them, in the order to send.
    QStringList Files;
    TFtpLogin FtpLogin;       // the login of an FTP upload
    int StallTimeout = 30000; // milliseconds without progress that end an FTP transfer
    int FinishWait = 10000;   // milliseconds after the done report of an upload
    // The local addresses requests go out from; empty: every connected adapter. A command for
    // one device goes out only where that device answered.
    QStringList SendAddresses;
};

// The creating thread, as the steps of a command reach it. Each call returns once it has run
// there.
class ICommandReports
{
public:
    virtual ~ICommandReports() = default;
    virtual void DeliverAnswers(const TLockedAnswerList &answers) = 0;
    virtual void ReportProgress(const TDisplayProgress &progress) = 0;
};

// The most requests a command sends while it waits for the device.
inline constexpr int MaxSends = 5;

// Runs the steps of the command on the worker thread and records in `outcome` whether the
// device acknowledged and whether an upload finished. Failures throw (see TLocatorExchange).
void RunCommandSteps(TLocatorExchange &exchange, const TCommandParameters &parameters,
                     ICommandReports &reports, TCommandOutcome &outcome);
