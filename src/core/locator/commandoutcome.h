#pragma once

#include "core/locator/answersetaside.h"
#include "core/locator/commandparameters.h"

#include <QMap>
#include <QString>
#include <QtGlobal>

#include <optional>

// An error report of a command: an entry of the message table and its argument. Code -1 is no
// entry: an exception of a callback, whose Text is shown as it is.
struct TDisplayError
{
    qint32 Code = 0;
    QString Text;

    friend bool operator==(const TDisplayError &, const TDisplayError &) = default;
};

// What a progress report of an upload carries.
struct TDisplayProgress
{
    QString Text;       // the file being sent, or "Deleting " and a file name
    qint32 Percent = 0; // of the current file, 0 to 100
    bool Done = false;  // the transfer is over and the device is writing what it received
    qint32 WorkMax = 0; // size of the current file as the transfer announced it
};

// The datagrams of one run, counted by what became of them.
struct TExchangeCounts
{
    qint64 Received = 0;               // datagrams from other hosts
    qint64 Accepted = 0;               // answers of this edition's family, kept in the list
    QMap<quint16, qint64> OtherFamily; // answers of another edition, by family code
    qint64 Malformed = 0;              // not an answer at all
    TAnswersSetAside SetAside;         // beyond the bounds of the answer list
};

// How a command ended, handed to the Terminated handler. A device that stays silent is not an
// error: the command then ends with Acknowledged false and no Error.
struct TCommandOutcome
{
    LocatorCommandCode Command = LocatorCommandCode::Scan;
    // The device answered the settings write, confirmed Dropbear or acknowledged the upload
    // request; always false for a scan.
    bool Acknowledged = false;
    // Uploads: the transfer and its closing exchange are over and the done report was given.
    bool Finished = false;
    // Set when the command ended in an error; Message is the text to show the user.
    std::optional<TDisplayError> Error;
    QString Message;
    // Answers set aside to keep memory bounded under a stream of datagrams.
    qint64 DroppedAnswers = 0;
    // What arrived and what was set aside, and where the requests went out.
    TExchangeCounts Counts;
    QMap<QString, QString> SentFrom; // local address -> adapter name

    bool Failed() const { return Error.has_value(); }
};
