#pragma once

#include "core/locator/locatorcommand.h"
#include "core/locator/locatortransport.h"
#include "core/locator/lockedanswerlist.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <memory>

// Codes of the commands a locator worker runs.
namespace LocatorCommandCode {
inline constexpr int Scan = 0;
inline constexpr int ConfigWithPort = 1;
inline constexpr int Config = 2;
inline constexpr int Dropbear = 9;
} // namespace LocatorCommandCode

// The last error report of a worker: an entry of the message table and its argument.
struct TDisplayError
{
    qint32 Code = 0;
    QString Text;
};

// Runs one locator command on a thread of its own.
//
// The object lives on the thread that creates it; its QThread runs Execute. The worker thread
// owns the socket and reads datagrams in a local event loop while it waits after each send,
// so decoding thousands of answers never stalls the creating thread. Answers, the error report
// and Terminated reach the creating thread through calls that block the worker until they
// have run.
//
// When the creating thread stops serving events (application exit), the blocking calls must
// not hang: Abandon() cuts the run short and detaches it, and the command abandons itself
// when the application is about to quit, waits for its thread and deletes itself.
class TLocatorThread final : public ILocatorCommand
{
    Q_OBJECT
public:
    static constexpr int DefaultSendWait = 1000;
    static constexpr int MaxSends = 5;

    explicit TLocatorThread(QObject *parent = nullptr);
    ~TLocatorThread() override;

    // Milliseconds of waiting for answers after each send.
    void SetSendWait(int milliseconds) { m_sendWait = milliseconds; }
    // The family code of requests and accepted answers; the edition's by default.
    void SetFamily(quint16 family) { m_family = family; }
    // Replaces the UDP socket (tests). The factory runs on the worker thread.
    void SetTransportFactory(TLocatorTransportFactory factory)
    {
        m_transportFactory = std::move(factory);
    }

    void PrepareScan(TAnswersCallback onAnswers) override;
    void PrepareConfigWithPort(const TOptions &options, quint64 target) override;
    void PrepareConfig(const TOptions &options, quint64 target) override;
    void PrepareDropbear(const QString &host) override;
    void Start() override;

    // Ends the run at its next wait and detaches it: no callback runs any more, Terminated
    // included, and the object deletes itself once its thread has ended. Call it on the
    // creating thread, also from inside a callback; never delete the object from a callback.
    void Abandon();

    // The outcome, for the Terminated handler. Acknowledged: the target device answered the
    // settings write (commands 1, 2) or confirmed Dropbear (command 9); always false for a scan.
    int Command() const { return m_command; }
    bool Acknowledged() const { return m_acknowledged; }
    bool Failed() const { return m_failed; }
    const TDisplayError &Error() const { return m_error; }

private:
    enum class CallState
    {
        Idle,
        Pending,
        Running,
        Done
    };

    // Worker thread.
    void Execute();
    bool RunCommand(ILocatorTransport &transport, QString &error);
    bool RunScan(ILocatorTransport &transport, const TSendBuf &request, QString &error);
    bool SendUntil(ILocatorTransport &transport, const TSendBuf &request,
                   const std::function<bool()> &answered, QString &error);
    bool SendRequest(ILocatorTransport &transport, const TSendBuf &request, QString &error);
    void WaitForAnswers();
    void AnswerReceived(const TReceivedDatagram &datagram);
    void DeliverAnswers();
    void ReportError(int code, const QString &text);
    bool CallOnCreatingThread(const std::function<void()> &call);
    bool IsAbandoned() const { return m_abandoned.load(); }

    // Creating thread.
    void RunCall(quint64 serial, const std::function<void()> &call);
    void RunFinished();
    void ApplicationQuitting();
    void Interrupt();

    std::unique_ptr<QThread> m_thread;
    TLocatorTransportFactory m_transportFactory;
    int m_sendWait = DefaultSendWait;
    quint16 m_family;
    bool m_started = false;

    TAnswersCallback m_onAnswers;
    int m_command = LocatorCommandCode::Scan;
    QString m_host;
    quint64 m_target = 0;
    TOptions m_options;

    TLockedAnswerList m_answers;
    bool m_acknowledged = false;
    bool m_failed = false;
    TDisplayError m_error;

    std::atomic<bool> m_abandoned = false;
    QMutex m_callMutex;
    QWaitCondition m_callChanged;
    CallState m_callState = CallState::Idle;
    quint64 m_callSerial = 0;
};
