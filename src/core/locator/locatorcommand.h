#pragma once

#include "core/locator/answerlist.h"
#include "core/locator/optionvalue.h"

#include <QObject>
#include <QString>

#include <functional>

// Receives the whole answer list of a scan after each wait. It runs on the thread that created
// the command while the command waits; the list is valid only during the call.
using TAnswersCallback = std::function<void(const TAnswerList &)>;

// One locator command run in the background. The window or front end that creates it calls
// one Prepare operation, connects Terminated and calls Start; the command deletes itself after
// Terminated has been delivered. Errors are shown through ShowDeviceError on the creating thread.
class ILocatorCommand : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void PrepareScan(TAnswersCallback onAnswers) = 0;
    virtual void PrepareConfigWithPort(const TOptions &options, quint64 target) = 0;
    virtual void PrepareConfig(const TOptions &options, quint64 target) = 0;
    virtual void PrepareDropbear(const QString &host) = 0;
    virtual void Start() = 0;

Q_SIGNALS:
    // Emitted on the creating thread once the command has ended, whatever its outcome.
    void Terminated();
};

// Creates the command a window runs next; tests hand in a fake.
using TLocatorCommandFactory = std::function<ILocatorCommand *()>;
