#pragma once

#include "core/locator/commandsteps.h"
#include "core/locator/crossthreadcalls.h"
#include "core/locator/locatorcommand.h"
#include "core/locator/locatortransport.h"
#include "core/transfer/ftplogins.h"

#include <QThread>

#include <memory>
#include <optional>

// Runs one locator command on a thread of its own.
//
// The object lives on the thread that creates it; its QThread runs Execute, which owns the
// socket and reads the datagrams itself, so decoding thousands of answers never stalls the
// creating thread. Answers and progress reach the creating thread through calls that block the
// worker until they have run (TCrossThreadCalls); the steps of each command are in
// commandsteps/uploadsteps and know nothing of threads.
//
// When the creating thread stops serving events (application exit), the blocking calls must
// not hang: Abandon() cuts the run short and detaches it, and the command abandons itself
// when the application is about to quit, waits for its thread and deletes itself.
class TLocatorThread final : public ILocatorCommand, private ICommandReports
{
    Q_OBJECT
public:
    static constexpr int DefaultSendWait = 1000;
    // The wait after the done report of an upload, while the device writes what it received.
    static constexpr int DefaultFinishWait = 10000;

    explicit TLocatorThread(QObject *parent = nullptr);

    // Milliseconds of waiting for answers after each send.
    void SetSendWait(int milliseconds) { m_sendWait = milliseconds; }
    // Milliseconds of waiting after the done report of an upload.
    void SetFinishWait(int milliseconds) { m_finishWait = milliseconds; }
    // Milliseconds without progress after which an FTP transfer fails.
    void SetStallTimeout(int milliseconds) { m_run.StallTimeout = milliseconds; }
    // The FTP logins of the uploads. Without them Start reads the ones of the program whose
    // settings carry the application's name, the window program's own.
    void SetFtpLogins(const TFtpLogins &logins) { m_ftpLogins = logins; }
    // The family code of requests and accepted answers; the edition's by default.
    void SetFamily(quint16 family) { m_family = family; }
    // Replaces the UDP socket (tests). The factory runs on the worker thread.
    void SetTransportFactory(TLocatorTransportFactory factory)
    {
        m_transportFactory = std::move(factory);
    }

    void Prepare(const TCommandParameters &parameters, TAnswersCallback onAnswers,
                 TProgressCallback onProgress) override;
    void SetSendAddresses(const QStringList &addresses) override
    {
        m_run.SendAddresses = addresses;
    }
    void Start() override;

    // Ends the run at its next wait and detaches it: no callback runs any more, Terminated
    // included, and the object deletes itself once its thread has ended. Call it on the
    // creating thread, also from inside a callback.
    void Abandon();

protected:
    // A deleteLater() while the thread runs abandons the command instead of destroying it
    // under its thread's feet; the command deletes itself once the thread has ended.
    bool event(QEvent *event) override;

private:
    ~TLocatorThread() override;

    // Worker thread.
    void Execute();
    void DeliverAnswers(const TLockedAnswerList &answers) override;
    void ReportProgress(const TDisplayProgress &progress) override;
    void CallBack(const std::function<void()> &call);
    bool IsAbandoned() const { return m_calls.IsAbandoned(); }

    // Creating thread.
    void RunFinished();
    void ApplicationQuitting();
    void Interrupt();

    std::unique_ptr<QThread> m_thread;
    TCrossThreadCalls m_calls{this};
    TLocatorTransportFactory m_transportFactory;
    int m_sendWait = DefaultSendWait;
    int m_finishWait = DefaultFinishWait;
    quint16 m_family;
    bool m_started = false;
    bool m_ended = false;

    TCommandRun m_run;
    TAnswersCallback m_onAnswers;
    TProgressCallback m_onProgress;
    TCommandOutcome m_outcome;
    std::optional<TFtpLogins> m_ftpLogins;
};
