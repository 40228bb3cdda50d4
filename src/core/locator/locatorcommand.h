#pragma once

#include "core/locator/answerlist.h"
#include "core/locator/commandoutcome.h"
#include "core/locator/commandparameters.h"
#include "core/locator/optionvalue.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// Receives the whole answer list of a scan after each wait. It runs on the thread that created
// the command while the command waits; the list is valid only during the call.
using TAnswersCallback = std::function<void(const TAnswerList &)>;

// Receives the progress of an upload on the creating thread: the file or delete being done,
// the percent of the current file, and whether the device is now writing what it received.
using TProgressCallback = std::function<void(const QString &text, int percent, bool done)>;

// One locator command run in the background. The window or front end that creates it calls
// one Prepare operation, connects Terminated and calls Start; the command deletes itself after
// Terminated has been delivered. Nobody else deletes it: the destructor is not public, and a
// deleteLater() while it runs only abandons it (it then ends without calling back).
//
// A command is described by one TCommandParameters value; the named Prepare operations only
// fill it in, so a command implementation (and a test fake) has one operation to provide.
class ILocatorCommand : public QObject
{
    Q_OBJECT
public:
    // Stores what the command is to do. `onAnswers` is called by a scan only, `onProgress` by an
    // upload only; either may be empty.
    virtual void Prepare(const TCommandParameters &parameters, TAnswersCallback onAnswers,
                         TProgressCallback onProgress) = 0;

    void PrepareScan(TAnswersCallback onAnswers);
    void PrepareConfigWithPort(const TOptions &options, quint64 target);
    void PrepareConfig(const TOptions &options, quint64 target);
    void PrepareDropbear(const QString &host);
    void PrepareTftpUpgrade(const QString &host, const QString &fileName,
                            TProgressCallback onProgress);
    void PrepareFtpUpgrade(const QString &host, const QString &fileName,
                           TProgressCallback onProgress);
    // `files` are the files the list names, as the upgrade rules accepted them: the command
    // sends exactly these and does not read the list again.
    void PrepareFtpConfig(const QString &host, const QString &listFileName,
                          const QStringList &files, TProgressCallback onProgress);
    void PrepareFtpArchive(const QString &host, const QString &fileName,
                           TProgressCallback onProgress);

    // The local addresses the requests go out from; empty (the default): every connected
    // adapter. A command for one device names the address on which that device answered.
    virtual void SetSendAddresses(const QStringList &addresses) = 0;
    virtual void Start() = 0;

Q_SIGNALS:
    // Emitted on the creating thread once the command has ended, whatever its outcome; an
    // error is in the outcome and has not been shown to anybody yet.
    void Terminated(const TCommandOutcome &outcome);

protected:
    explicit ILocatorCommand(QObject *parent = nullptr) : QObject(parent) {}
    ~ILocatorCommand() override = default;
};

// Creates the command a window runs next; tests hand in a fake.
using TLocatorCommandFactory = std::function<ILocatorCommand *()>;

// A command for one device goes out only from the local address on which the device answered
// (`localIP`, empty when not known), so that a device behind any adapter is reached and no other
// network sees the request.
void PrepareSendAddress(ILocatorCommand &command, const QString &localIP);
