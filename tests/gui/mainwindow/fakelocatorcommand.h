#pragma once

#include "core/locator/locatorcommand.h"

#include <QList>
#include <QPointer>

// A locator command that only records what the window asked of it. The test ends it with
// Finish(), which, like the real worker, reports Terminated and then deletes the command.
class TFakeLocatorCommand final : public ILocatorCommand
{
    Q_OBJECT
public:
    enum class Kind
    {
        None,
        Scan,
        ConfigWithPort,
        Config,
        Dropbear,
        TftpUpgrade,
        FtpUpgrade,
        FtpConfig,
        FtpArchive
    };
    ~TFakeLocatorCommand() override = default;

    void Prepare(const TCommandParameters &parameters, TAnswersCallback onAnswers,
                 TProgressCallback onProgress) override;
    void SetSendAddresses(const QStringList &addresses) override { SendAddresses = addresses; }
    void Start() override { ++Starts; }

    void Deliver(const TAnswerList &answers) const { OnAnswers(answers); }
    void Finish(const TCommandOutcome &outcome = {});

    // The last request, as it was given.
    TCommandParameters Parameters;
    Kind Prepared = Kind::None;
    int Prepares = 0;
    int Starts = 0;
    TAnswersCallback OnAnswers;
    TProgressCallback OnProgress;
    QStringList SendAddresses;

    // The request's fields under the names the tests read.
    const TOptions &Options = Parameters.Options;
    const quint64 &Target = Parameters.Target;
    const QString &Host = Parameters.Host;
    const QString &FileName = Parameters.FileName;
    const QStringList &Files = Parameters.Files;
};

// Hands out fakes and keeps track of them; whatever a test leaves running is freed with it.
class TFakeCommandFactory
{
public:
    ~TFakeCommandFactory();

    TLocatorCommandFactory Factory();
    TFakeLocatorCommand *Last() const { return m_created.isEmpty() ? nullptr : m_created.last(); }
    // The i-th command created; null once it has ended.
    TFakeLocatorCommand *At(qsizetype i) const { return m_created.value(i); }
    qsizetype Created() const { return m_created.size(); }

    // When set, the factory creates nothing, as when no worker can be made.
    bool Fail = false;

private:
    QList<QPointer<TFakeLocatorCommand>> m_created;
};
