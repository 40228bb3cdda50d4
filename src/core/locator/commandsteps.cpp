/*
 * Runs a prepared command's requests over a TLocatorExchange: a scan always sends five requests
 * and hands the answer list to the creating thread after each, settings and Dropbear resend until
 * the device's acknowledgement shows up, and uploads go to RunUploadSteps. Each SendRequest
 * already includes the wait for answers, so a test made after it sees everything received during
 * that wait.
 */
#include "core/locator/commandsteps.h"

#include "core/locator/commanderror.h"
#include "core/locator/locatorrequests.h"
#include "core/locator/uploadsteps.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Scan: exactly five requests, the whole list handed over after each wait.
void RunScan(TLocatorExchange &exchange, ICommandReports &reports)
{
    const TSendBuf request = BuildScanRequest(exchange.Family());
    // SendRequest returns only after its send wait, so each delivery carries all answers gathered
    // so far, not only the new ones.
    for (int sends = 0; sends < MaxSends; ++sends) {
        exchange.SendRequest(request);
        reports.DeliverAnswers(exchange.Answers());
    }
}

// Up to five requests, until the test holds; a silent device is no error.
bool SendUntil(TLocatorExchange &exchange, const TSendBuf &request,
               const std::function<bool()> &answered)
{
    for (int sends = 0; sends < MaxSends; ++sends) {
        exchange.SendRequest(request);
        // Tested after the wait, so an answer arriving during the fifth wait still counts.
        if (answered())
            return true;
    }
    return false;
}

} // namespace

void RunCommandSteps(TLocatorExchange &exchange, const TCommandRun &parameters,
                     ICommandReports &reports, TCommandOutcome &outcome)
{
    switch (parameters.Command) {
    case LocatorCommandCode::Scan:
        RunScan(exchange, reports);
        return;
    case LocatorCommandCode::ConfigWithPort:
    case LocatorCommandCode::Config: {
        const bool withPort = parameters.Command == LocatorCommandCode::ConfigWithPort;
        const quint64 target = parameters.Target;
        outcome.Acknowledged = SendUntil(
            exchange, BuildSettingsRequest(parameters.Options, target, withPort, exchange.Family()),
            [&exchange, target] { return exchange.HasAnswerFrom(target); });
        return;
    }
    case LocatorCommandCode::Dropbear: {
        const QString &host = parameters.Host;
        outcome.Acknowledged =
            SendUntil(exchange, BuildDropbearRequest(host, exchange.Family()),
                      [&exchange, &host] { return exchange.HasTagFrom(AckTag::Dropbear, host); });
        return;
    }
    case LocatorCommandCode::TftpUpgrade:
    case LocatorCommandCode::FtpUpgrade:
    case LocatorCommandCode::FtpConfig:
    case LocatorCommandCode::FtpArchive:
        RunUploadSteps(exchange, parameters, reports, outcome);
        return;
    // Values 7 and 8, or any value outside the enum, end here as a connection error.
    default:
        throw TCommandError(
            u"Unknown locator command %1"_s.arg(static_cast<int>(parameters.Command)));
    }
}
