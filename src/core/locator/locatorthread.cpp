#include "core/locator/locatorthread.h"

#include "core/branding/edition.h"
#include "core/branding/messagetable.h"
#include "core/locator/locatorrequests.h"
#include "core/locator/udplocatortransport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>

#include <exception>

using namespace Qt::StringLiterals;

TLocatorThread::TLocatorThread(QObject *parent)
    : ILocatorCommand(parent), m_family(Edition().LocatorFamily)
{
    m_thread.reset(QThread::create([this] { Execute(); }));
    connect(m_thread.get(), &QThread::finished, this, &TLocatorThread::RunFinished);
    if (const auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &TLocatorThread::ApplicationQuitting);
}

TLocatorThread::~TLocatorThread()
{
    // Reached while the run goes on only when an owner deletes the command early; the thread
    // uses this object and must end first.
    Interrupt();
    m_thread->wait();
}

void TLocatorThread::PrepareScan(TAnswersCallback onAnswers)
{
    m_onAnswers = std::move(onAnswers);
    m_command = LocatorCommandCode::Scan;
}

void TLocatorThread::PrepareConfigWithPort(const TOptions &options, quint64 target)
{
    m_options = options;
    m_target = target;
    m_command = LocatorCommandCode::ConfigWithPort;
}

void TLocatorThread::PrepareConfig(const TOptions &options, quint64 target)
{
    m_options = options;
    m_target = target;
    m_command = LocatorCommandCode::Config;
}

void TLocatorThread::PrepareDropbear(const QString &host)
{
    m_host = host;
    m_command = LocatorCommandCode::Dropbear;
}

void TLocatorThread::Start()
{
    if (m_started)
        return;
    m_started = true;
    if (IsAbandoned()) {
        deleteLater();
        return;
    }
    m_thread->start();
}

void TLocatorThread::Abandon()
{
    Interrupt();
    if (!m_started) {
        m_started = true;
        deleteLater();
    }
}

void TLocatorThread::Interrupt()
{
    {
        QMutexLocker lock(&m_callMutex);
        m_abandoned = true;
        m_callChanged.wakeAll();
    }
    // Ends the wait in progress, and no later wait of the thread blocks.
    m_thread->exit();
}

void TLocatorThread::ApplicationQuitting()
{
    // The creating thread no longer serves events: nothing may wait for it now.
    Interrupt();
    m_thread->wait();
    deleteLater();
}

void TLocatorThread::RunFinished()
{
    if (!IsAbandoned())
        emit Terminated();
    deleteLater();
}

void TLocatorThread::Execute()
{
    QString error;
    bool ok = false;
    try {
        std::unique_ptr<ILocatorTransport> transport =
            m_transportFactory ? m_transportFactory() : std::make_unique<TUdpLocatorTransport>();
        ok = transport->Open([this](const TReceivedDatagram &d) { AnswerReceived(d); }, error) &&
             RunCommand(*transport, error);
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    // The socket is closed by now, so the port is free while the user reads the message.
    if (!ok && !IsAbandoned())
        ReportError(DeviceError::ConnectionError, error);
}

bool TLocatorThread::RunCommand(ILocatorTransport &transport, QString &error)
{
    switch (m_command) {
    case LocatorCommandCode::Scan:
        return RunScan(transport, BuildScanRequest(m_family), error);
    case LocatorCommandCode::ConfigWithPort:
    case LocatorCommandCode::Config: {
        const bool withPort = m_command == LocatorCommandCode::ConfigWithPort;
        return SendUntil(
            transport, BuildSettingsRequest(m_options, m_target, withPort, m_family),
            [this] { return m_answers.HasAnswerFrom(m_target); }, error);
    }
    case LocatorCommandCode::Dropbear:
        return SendUntil(
            transport, BuildDropbearRequest(m_host, m_family),
            [this] { return m_answers.HasTag(AckTag::Dropbear); }, error);
    default:
        error = u"Unknown locator command %1"_s.arg(m_command);
        return false;
    }
}

bool TLocatorThread::RunScan(ILocatorTransport &transport, const TSendBuf &request, QString &error)
{
    for (int sends = 0; sends < MaxSends && !IsAbandoned(); ++sends) {
        if (!SendRequest(transport, request, error))
            return false;
        if (m_onAnswers && !IsAbandoned())
            DeliverAnswers();
    }
    return true;
}

bool TLocatorThread::SendUntil(ILocatorTransport &transport, const TSendBuf &request,
                               const std::function<bool()> &answered, QString &error)
{
    for (int sends = 0; sends < MaxSends && !IsAbandoned(); ++sends) {
        if (!SendRequest(transport, request, error))
            return false;
        if (answered()) {
            m_acknowledged = true;
            break;
        }
    }
    return true;
}

bool TLocatorThread::SendRequest(ILocatorTransport &transport, const TSendBuf &request,
                                 QString &error)
{
    if (!transport.Broadcast(request, error))
        return false;
    WaitForAnswers();
    return true;
}

void TLocatorThread::WaitForAnswers()
{
    // The answers are read on this thread while the loop runs.
    QEventLoop loop;
    QTimer::singleShot(m_sendWait, &loop, &QEventLoop::quit);
    loop.exec();
}

void TLocatorThread::AnswerReceived(const TReceivedDatagram &datagram)
{
    auto answer = ParseAnswer(datagram.PeerIP, datagram.PeerPort, datagram.LocalIP,
                              datagram.LocalPort, datagram.Data, m_family);
    if (answer)
        m_answers.Append(std::move(answer));
}

void TLocatorThread::DeliverAnswers()
{
    CallOnCreatingThread([this] { m_answers.Deliver(m_onAnswers); });
}

void TLocatorThread::ReportError(int code, const QString &text)
{
    m_failed = true;
    m_error = {code, text};
    CallOnCreatingThread([code, text] { ShowDeviceError(code, text); });
}

bool TLocatorThread::CallOnCreatingThread(const std::function<void()> &call)
{
    QMutexLocker lock(&m_callMutex);
    if (IsAbandoned())
        return false;
    const quint64 serial = ++m_callSerial;
    m_callState = CallState::Pending;
    QMetaObject::invokeMethod(
        this, [this, serial, call] { RunCall(serial, call); }, Qt::QueuedConnection);
    while (m_callState != CallState::Done) {
        // A call the creating thread has not begun is dropped on abandon; one it runs is
        // waited for, as that thread is busy with it and will finish it.
        if (m_callState == CallState::Pending && IsAbandoned()) {
            m_callState = CallState::Idle;
            return false;
        }
        m_callChanged.wait(&m_callMutex);
    }
    m_callState = CallState::Idle;
    return true;
}

void TLocatorThread::RunCall(quint64 serial, const std::function<void()> &call)
{
    {
        QMutexLocker lock(&m_callMutex);
        if (serial != m_callSerial || m_callState != CallState::Pending || IsAbandoned())
            return;
        m_callState = CallState::Running;
    }
    const auto done = qScopeGuard([this] {
        QMutexLocker lock(&m_callMutex);
        m_callState = CallState::Done;
        m_callChanged.wakeAll();
    });
    call();
}
