#pragma once

#include "core/locator/commandoutcome.h"
#include "core/locator/commandparameters.h"
#include "core/locator/locatorexchange.h"
#include "core/transfer/ftplogin.h"

#include <QStringList>

// What the worker runs: the command as it was prepared, and the settings the worker adds to
// it when it starts.
struct TCommandRun : TCommandParameters
{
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
void RunCommandSteps(TLocatorExchange &exchange, const TCommandRun &parameters,
                     ICommandReports &reports, TCommandOutcome &outcome);
