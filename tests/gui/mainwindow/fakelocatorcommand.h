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

    void PrepareScan(TAnswersCallback onAnswers) override;
    void PrepareConfigWithPort(const TOptions &options, quint64 target) override;
    void PrepareConfig(const TOptions &options, quint64 target) override;
    void PrepareDropbear(const QString &host) override;
    void PrepareTftpUpgrade(const QString &host, const QString &fileName,
                            TProgressCallback onProgress) override;
    void PrepareFtpUpgrade(const QString &host, const QString &fileName,
                           TProgressCallback onProgress) override;
    void PrepareFtpConfig(const QString &host, const QString &listFileName,
                          const QStringList &files, TProgressCallback onProgress) override;
    void PrepareFtpArchive(const QString &host, const QString &fileName,
                           TProgressCallback onProgress) override;
    void SetSendAddresses(const QStringList &addresses) override { SendAddresses = addresses; }
    void Start() override { ++Starts; }

    void Deliver(const TAnswerList &answers) const { OnAnswers(answers); }
    void Finish(const TCommandOutcome &outcome = {});

    Kind Prepared = Kind::None;
    int Prepares = 0;
    int Starts = 0;
    TAnswersCallback OnAnswers;
    TOptions Options;
    quint64 Target = 0;
    QString Host;
    QString FileName;
    QStringList Files;
    TProgressCallback OnProgress;
    QStringList SendAddresses;

private:
    void PrepareUpload(Kind kind, const QString &host, const QString &fileName,
                       TProgressCallback onProgress);
};

// Hands out fakes and keeps track of them; whatever a test leaves running is freed with it.
class TFakeCommandFactory
{
public:
    ~TFakeCommandFactory();

    TLocatorCommandFactory Factory();
    TFakeLocatorCommand *Last() const { return m_created.isEmpty() ? nullptr : m_created.last(); }
    qsizetype Created() const { return m_created.size(); }

    // When set, the factory creates nothing, as when no worker can be made.
    bool Fail = false;

private:
    QList<QPointer<TFakeLocatorCommand>> m_created;
};
