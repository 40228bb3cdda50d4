// "Upgrade devices" over fake commands: the rows and the rules' refusals before anything is
// sent, the warning once for the whole run, each state and outcome as the run reports it, no
// closing while it runs, Stop, Retry failed and the saved report.
#include "../mainwindow/fakelocatorcommand.h"

#include "core/branding/edition.h"
#include "gui/upgrade/fleettablemodel.h"
#include "gui/upgrade/upgradedevicesform.h"
#include "gui/widgets/filenameedit.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using Kind = TFakeLocatorCommand::Kind;

namespace {

constexpr quint32 TypeTftp = 0x08050200;        // any *.bin
constexpr quint32 TypeFtpFirmware = 0x04030200; // *image.bin or *rom.bin
constexpr int RestartWaitMs = 1500;
// A wait no test run reaches: the device stays Restarting until the test says otherwise.
constexpr int LongWaitMs = 600000;

struct TDevice
{
    QString Ip;
    quint64 Mac;
    quint32 Type;
    QString Name;
    QString Firmware;
};

TInfo infoOf(const TDevice &d)
{
    TInfo info;
    info.IPAddress = d.Ip;
    info.LocalIP = u"10.77.0.1"_s;
    info.MAC = d.Mac;
    info.Source = MakeMacForm(d.Mac);
    info.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(d.Type);
    info.Options[OptionSlot::DeviceName] = TOptionValue::fromText(d.Name);
    info.Options[OptionSlot::FirmwareVersion] = TOptionValue::fromText(d.Firmware);
    return info;
}

// The answer of a device to a scan that looks for it after its restart.
std::unique_ptr<TLocatorAnswer> answerOf(const TDevice &d, const QString &ip,
                                         const QString &firmware)
{
    auto answer = std::make_unique<TLocatorAnswer>();
    answer->PeerIP = ip;
    answer->PeerPort = LocatorPort;
    answer->MAC = d.Mac;
    answer->Source = MakeMacForm(d.Mac);
    answer->Options[OptionSlot::DeviceType] = TOptionValue::fromU32(d.Type);
    answer->Options[OptionSlot::DeviceName] = TOptionValue::fromText(d.Name);
    answer->Options[OptionSlot::FirmwareVersion] = TOptionValue::fromText(firmware);
    return answer;
}

TCommandOutcome acknowledged()
{
    TCommandOutcome outcome;
    outcome.Acknowledged = true;
    outcome.Finished = true;
    return outcome;
}

bool makeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("firmware") == 8;
}

// The mixed fleet of the tests: each device ends in another outcome.
const TDevice Comes = {u"10.77.9.1"_s, 0xA1, TypeTftp, u"comes back"_s, u"2.4.1"_s};
const TDevice Same = {u"10.77.9.2"_s, 0xA2, TypeTftp, u"same firmware"_s, u"2.4.1"_s};
const TDevice Gone = {u"10.77.9.3"_s, 0xA3, TypeTftp, u"never back"_s, u"2.4.1"_s};
const TDevice Deaf = {u"10.77.9.4"_s, 0xA4, TypeTftp, u"no ack"_s, u"2.4.1"_s};
const TDevice Ftp = {u"10.77.9.5"_s, 0xA5, TypeFtpFirmware, u"ftp type"_s, u"1.0"_s};

} // namespace

// The dialog shown without its modal loop, over fake commands that the test ends.
class TFleetHarness
{
public:
    // Marks a command the test has ended: a fake is deleted only once the event loop gets to
    // it, and a new one may then take its address.
    static constexpr const char *Ended = "endedByTest";

    explicit TFleetHarness(int parallel = 4, bool verify = true, int restartWaitMs = RestartWaitMs)
    {
        TUpgradeDevicesServices services;
        services.Fleet.Parallel = parallel;
        services.Fleet.Verify = verify;
        services.Fleet.RestartWaitMs = restartWaitMs;
        services.Fleet.ScanGapMs = 50;
        services.Fleet.SendWait = 0;
        services.Fleet.FinishWait = 0;
        services.Fleet.RunProcess = [](const QString &, const QStringList &) {
            return std::optional<QString>();
        };
        services.Fleet.CreateCommand = [this](const TLocatorTransportFactory &) {
            ILocatorCommand *command = m_factory.Factory()();
            m_commands.append(static_cast<TFakeLocatorCommand *>(command));
            return command;
        };
        services.ShowError = [this](const QString &text) { Errors.append(text); };
        services.ConfirmWarning = [this] {
            ++Warnings;
            return ConfirmAnswer;
        };
        services.ChooseReportFile = [this] { return ReportPath; };
        services.ConfirmCloseWhileVerifying = [this](int verifying) {
            CloseAsked.append(verifying);
            return CloseAnswer;
        };
        services.ChooseCatalogueFile = [this] { return CataloguePath; };
        Form = std::make_unique<TUpgradeDevicesForm>(std::move(services));
    }

    // `answering`: further devices the window's last scan saw, not chosen.
    void Open(const QList<TDevice> &devices, const QString &file,
              const QList<TDevice> &answering = {})
    {
        QList<TInfo> infos;
        for (const TDevice &d : devices)
            infos.append(infoOf(d));
        QList<TInfo> all = infos;
        for (const TDevice &d : answering)
            all.append(infoOf(d));
        Form->SetDevices(infos, all);
        Form->findChild<TFileNameEdit *>(u"UpgradeFile"_s)->SetFileName(file);
        Form->show();
    }

    QPushButton *Button(const char *name) const
    {
        return Form->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    void Click(const char *name) const { QTest::mouseClick(Button(name), Qt::LeftButton); }

    QString Cell(int row, int column) const
    {
        const QAbstractItemModel *model = Form->findChild<QTableView *>(u"DevicesTable"_s)->model();
        return model->index(row, column).data().toString();
    }
    QString State(int row) const { return Cell(row, TFleetTableModel::ColumnState); }
    QString Note(int row) const { return Cell(row, TFleetTableModel::ColumnNote); }

    // The commands started and not ended yet.
    QList<TFakeLocatorCommand *> Running() const
    {
        QList<TFakeLocatorCommand *> running;
        for (const auto &command : m_commands) {
            TFakeLocatorCommand *raw = command.data();
            if (raw != nullptr && !raw->property(Ended).toBool() && raw->Starts > 0)
                running.append(raw);
        }
        return running;
    }

    // The upload to the device at `ip` that runs now, or null.
    TFakeLocatorCommand *Upload(const QString &ip) const
    {
        for (TFakeLocatorCommand *command : Running()) {
            if (command->Prepared != Kind::Scan && command->Host == ip)
                return command;
        }
        return nullptr;
    }
    int UploadsTo(const QString &ip) const { return m_uploadsTo.value(ip); }

    // Ends the upload to `ip`: its progress, its done report and its end.
    void Send(const QString &ip, const TCommandOutcome &outcome = acknowledged())
    {
        TFakeLocatorCommand *upload = Upload(ip);
        QVERIFY2(upload, qPrintable(ip));
        ++m_uploadsTo[ip];
        if (outcome.Acknowledged) {
            upload->OnProgress(u"fw.bin"_s, 100, false);
            upload->OnProgress(u"fw.bin"_s, 100, true);
        }
        upload->setProperty(Ended, true);
        upload->Finish(outcome);
        QCoreApplication::processEvents();
    }

    // Answers every scan that runs now with `answers` and ends it.
    void AnswerScans(const std::function<TAnswerList()> &answers)
    {
        for (TFakeLocatorCommand *command : Running()) {
            if (command->Prepared == Kind::Scan) {
                command->setProperty(Ended, true);
                command->Deliver(answers());
                command->Finish();
            }
        }
        QCoreApplication::processEvents();
    }

    bool CanClose() const
    {
        Form->reject();
        return !Form->isVisible();
    }

    std::unique_ptr<TUpgradeDevicesForm> Form;
    QStringList Errors;
    int Warnings = 0;
    bool ConfirmAnswer = true;
    QString ReportPath;
    QList<int> CloseAsked; // the count of devices being verified, each time it asked
    bool CloseAnswer = false;
    QString CataloguePath;

private:
    TFakeCommandFactory m_factory;
    QList<QPointer<TFakeLocatorCommand>> m_commands;
    QMap<QString, int> m_uploadsTo;
};

class TestUpgradeDevicesForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void rowsAndRefusalsBeforeStart();
    void warningOnceForTheRun_data();
    void warningOnceForTheRun();
    void runShowsEachOutcome();
    void retryRunsOnlyTheFailedRows();
    void stopFinishesTheUploadUnderWay();
    void saveReport_data();
    void saveReport();
    void sharedAddressWithAnUnchosenDeviceIsSkipped();
    void configurationListEndsBack();
    void verifyOffEndsSent();
    void closeWhileVerifying();
    void aRefusedCatalogueChangesNothing();
    void catalogueGivesEachTypeItsFileAndStagedWaitsForTheFirst();

private:
    // Runs the mixed fleet to its outcomes: Comes Verified (from a new address), Same
    // Unchanged, Gone NotSeenAgain, Deaf Failed, Ftp Skipped.
    // `whileRunning` looks at the dialog once the run has started.
    void runMixedFleet(TFleetHarness &h, const std::function<void()> &whileRunning = {});

    QTemporaryDir m_dir;
    QString m_firmware;
};

void TestUpgradeDevicesForm::init()
{
    QVERIFY(m_dir.isValid());
    m_firmware = m_dir.filePath(u"fw.bin"_s);
    QVERIFY(makeFile(m_firmware));
    SetEdition(EditionForBuild(u"0"_s));
}

// Every device has its row, and one whose type refuses the file says so before Start.
void TestUpgradeDevicesForm::rowsAndRefusalsBeforeStart()
{
    TFleetHarness h;
    h.Open({Comes, Ftp}, QString());
    QVERIFY(!h.Button("StartButton")->isEnabled());

    h.Form->findChild<TFileNameEdit *>(u"UpgradeFile"_s)->SetFileName(m_firmware);
    QCOMPARE(h.Cell(0, TFleetTableModel::ColumnName), Comes.Name);
    QCOMPARE(h.Cell(0, TFleetTableModel::ColumnIP), Comes.Ip);
    QCOMPARE(h.Cell(0, TFleetTableModel::ColumnFirmwareBefore), u"2.4.1"_s);
    QCOMPARE(h.State(0), FleetStateText(TFleetState::Waiting));
    QCOMPARE(h.State(1), FleetStateText(TFleetState::Skipped));
    QVERIFY2(h.Note(1).contains(u"image.bin"_s), qPrintable(h.Note(1)));
    QVERIFY(h.Button("StartButton")->isEnabled());
    QCOMPARE(h.Upload(Comes.Ip), nullptr);

    // A device's own texts cannot break a row or carry escapes into it.
    TDevice odd = Comes;
    odd.Name = u"two\nlines\x1b[2J"_s;
    h.Open({odd}, m_firmware);
    QCOMPARE(h.Cell(0, TFleetTableModel::ColumnName), u"two\uFFFDlines\uFFFD[2J"_s);

    // A file that no device takes leaves nothing to start.
    const QString archive = m_dir.filePath(u"update.zip"_s);
    QVERIFY(makeFile(archive));
    h.Form->findChild<TFileNameEdit *>(u"UpgradeFile"_s)->SetFileName(archive);
    QCOMPARE(h.State(0), FleetStateText(TFleetState::Skipped));
    QVERIFY(!h.Button("StartButton")->isEnabled());
}

void TestUpgradeDevicesForm::warningOnceForTheRun_data()
{
    QTest::addColumn<QString>("build");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<bool>("started");
    QTest::newRow("ok_no_warning_in_default_edition") << u"0"_s << false << 0 << true;
    QTest::newRow("ok_warning_confirmed_once") << u"1"_s << true << 1 << true;
    QTest::newRow("ok_warning_returned_sends_nothing") << u"2"_s << false << 1 << false;
}

void TestUpgradeDevicesForm::warningOnceForTheRun()
{
    QFETCH(QString, build);
    QFETCH(bool, confirm);
    QFETCH(int, warnings);
    QFETCH(bool, started);
    SetEdition(EditionForBuild(build));
    TFleetHarness h;
    h.ConfirmAnswer = confirm;
    h.Open({Comes, Same, Gone}, m_firmware);
    h.Click("StartButton");
    QCOMPARE(h.Warnings, warnings);
    QCOMPARE(h.Form->Started(), started);
    QCOMPARE(h.Form->IsRunning(), started);
    if (started)
        QTRY_VERIFY(h.Upload(Comes.Ip) && h.Upload(Same.Ip) && h.Upload(Gone.Ip));
    else
        QCOMPARE(h.Upload(Comes.Ip), nullptr);
}

void TestUpgradeDevicesForm::runMixedFleet(TFleetHarness &h,
                                           const std::function<void()> &whileRunning)
{
    h.Open({Comes, Same, Gone, Deaf, Ftp}, m_firmware);
    QSignalSpy ended(h.Form.get(), &TUpgradeDevicesForm::RunEnded);
    h.Click("StartButton");
    QVERIFY(h.Form->IsRunning());
    if (whileRunning)
        whileRunning();
    QTRY_VERIFY(h.Upload(Comes.Ip) && h.Upload(Same.Ip) && h.Upload(Gone.Ip) && h.Upload(Deaf.Ip));
    QVERIFY(!h.Upload(Ftp.Ip));

    // The percent while the file goes out, then the device writing it.
    h.Upload(Comes.Ip)->OnProgress(u"fw.bin"_s, 42, false);
    QCOMPARE(h.State(0), FleetStateText(TFleetState::Sending) + u" 42%"_s);
    h.Upload(Comes.Ip)->OnProgress(u"fw.bin"_s, 100, true);
    QCOMPARE(h.State(0), FleetStateText(TFleetState::Programming));

    h.Send(Comes.Ip);
    h.Send(Same.Ip);
    h.Send(Gone.Ip);
    TCommandOutcome silent;
    h.Send(Deaf.Ip, silent);
    QTRY_COMPARE(h.State(0), FleetStateText(TFleetState::Restarting));
    QTRY_COMPARE(h.State(3), FleetStateText(TFleetState::Failed));
    QVERIFY(!h.Note(3).isEmpty());

    // Comes answers from another address with new firmware, Same with the old one.
    QTRY_VERIFY_WITH_TIMEOUT((h.AnswerScans([] {
                                 TAnswerList answers;
                                 answers.push_back(answerOf(Comes, u"10.77.9.11"_s, u"2.5.0"_s));
                                 answers.push_back(answerOf(Same, Same.Ip, Same.Firmware));
                                 return answers;
                             }),
                              ended.count() == 1),
                             RestartWaitMs * 4);
    QCOMPARE(h.State(0), FleetStateText(TFleetState::Verified));
    QCOMPARE(h.Cell(0, TFleetTableModel::ColumnFirmwareAfter), u"2.5.0"_s);
    QVERIFY2(h.Note(0).contains(u"2.4.1 -> 2.5.0"_s), qPrintable(h.Note(0)));
    QCOMPARE(h.State(1), FleetStateText(TFleetState::Unchanged));
    QCOMPARE(h.State(2), FleetStateText(TFleetState::NotSeenAgain));
    QCOMPARE(h.State(4), FleetStateText(TFleetState::Skipped));
    QVERIFY(!h.Form->IsRunning());
}

void TestUpgradeDevicesForm::runShowsEachOutcome()
{
    TFleetHarness h;
    runMixedFleet(h, [&h] {
        // While it runs: no closing by any means, no second start, no other file; Stop only.
        QVERIFY(!h.CanClose());
        QTest::keyClick(h.Form.get(), Qt::Key_Escape);
        QVERIFY(h.Form->isVisible());
        QVERIFY(!h.Button("CloseButton")->isEnabled());
        QVERIFY(!h.Button("StartButton")->isEnabled());
        QVERIFY(!h.Button("RetryButton")->isEnabled());
        QVERIFY(!h.Button("SaveReportButton")->isEnabled());
        QVERIFY(h.Button("StopButton")->isEnabled());
        QVERIFY(!h.Form->findChild<TFileNameEdit *>(u"UpgradeFile"_s)->isEnabled());
    });
    QVERIFY2(h.Errors.isEmpty(), qPrintable(h.Errors.join(u'\n')));

    // After the run: Retry for the rows that failed, the report, Close; the same file again
    // is no second run.
    QVERIFY(h.Button("RetryButton")->isEnabled());
    QVERIFY(h.Button("SaveReportButton")->isEnabled());
    QVERIFY(!h.Button("StartButton")->isEnabled());
    QVERIFY(!h.Button("StopButton")->isEnabled());
    QVERIFY(h.Form->Started());
    QVERIFY(h.CanClose());
}

void TestUpgradeDevicesForm::retryRunsOnlyTheFailedRows()
{
    TFleetHarness h;
    runMixedFleet(h);
    QSignalSpy ended(h.Form.get(), &TUpgradeDevicesForm::RunEnded);
    h.Click("RetryButton");
    QVERIFY(h.Form->IsRunning());
    // The retry scans first: the device that was not seen again has programmed after all and
    // is judged from what it reports, never sent again; the one that never acknowledged is.
    QTRY_VERIFY((h.AnswerScans([] {
        TAnswerList answers;
        answers.push_back(answerOf(Gone, Gone.Ip, u"2.5.0"_s));
        return answers;
    }),
                 h.Upload(Deaf.Ip)));
    QVERIFY(!h.Upload(Gone.Ip));
    QVERIFY(!h.Upload(Comes.Ip));
    QVERIFY(!h.Upload(Same.Ip));
    QCOMPARE(h.State(0), FleetStateText(TFleetState::Verified));
    QCOMPARE(h.State(1), FleetStateText(TFleetState::Unchanged));
    QCOMPARE(h.State(2), FleetStateText(TFleetState::Verified));

    h.Send(Deaf.Ip);
    QTRY_VERIFY_WITH_TIMEOUT((h.AnswerScans([] {
                                 TAnswerList answers;
                                 answers.push_back(answerOf(Deaf, Deaf.Ip, u"2.5.0"_s));
                                 return answers;
                             }),
                              ended.count() == 1),
                             RestartWaitMs * 4);
    QCOMPARE(h.State(2), FleetStateText(TFleetState::Verified));
    QCOMPARE(h.State(3), FleetStateText(TFleetState::Verified));
    QCOMPARE(h.UploadsTo(Comes.Ip), 1);
    QCOMPARE(h.UploadsTo(Gone.Ip), 1);
    QVERIFY(!h.Button("RetryButton")->isEnabled());
    // The user confirmed the warning for this file and these devices when the run started.
    QCOMPARE(h.Warnings, 0);
}

// Stop lets the device in transfer finish and starts no other.
void TestUpgradeDevicesForm::stopFinishesTheUploadUnderWay()
{
    TFleetHarness h(1, false);
    h.Open({Comes, Same, Gone}, m_firmware);
    QSignalSpy ended(h.Form.get(), &TUpgradeDevicesForm::RunEnded);
    h.Click("StartButton");
    QTRY_VERIFY(h.Upload(Comes.Ip));
    h.Click("StopButton");
    QVERIFY(!h.Button("StopButton")->isEnabled());
    QVERIFY(h.Form->IsRunning());
    QVERIFY(!h.CanClose());

    h.Send(Comes.Ip);
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(h.State(0), FleetStateText(TFleetState::Sent));
    QCOMPARE(h.State(1), FleetStateText(TFleetState::NotStarted));
    QCOMPARE(h.State(2), FleetStateText(TFleetState::NotStarted));
    QVERIFY(!h.Upload(Same.Ip));
    QVERIFY(!h.Upload(Gone.Ip));
    QVERIFY(h.CanClose());
}

void TestUpgradeDevicesForm::saveReport_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("written");
    QTest::newRow("ok_csv") << u"report.csv"_s << true;
    QTest::newRow("ok_json") << u"report.json"_s << true;
    QTest::newRow("error_no_such_folder") << u"missing/report.csv"_s << false;
}

void TestUpgradeDevicesForm::saveReport()
{
    QFETCH(QString, name);
    QFETCH(bool, written);
    TFleetHarness h(4, false);
    h.ReportPath = m_dir.filePath(name);
    h.Open({Comes, Ftp}, m_firmware);
    QSignalSpy ended(h.Form.get(), &TUpgradeDevicesForm::RunEnded);
    h.Click("StartButton");
    QTRY_VERIFY(h.Upload(Comes.Ip));
    h.Send(Comes.Ip);
    QTRY_COMPARE(ended.count(), 1);

    h.Click("SaveReportButton");
    QFile report(h.ReportPath);
    if (!written) {
        QCOMPARE(h.Errors.size(), 1);
        QVERIFY2(h.Errors.first().contains(u"report.csv"_s), qPrintable(h.Errors.first()));
        QVERIFY(!report.exists());
        return;
    }
    QVERIFY2(h.Errors.isEmpty(), qPrintable(h.Errors.join(u'\n')));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QByteArray content = report.readAll();
    if (name.endsWith(u".json"_s)) {
        const QJsonObject root = QJsonDocument::fromJson(content).object();
        const QJsonArray devices = root.value(u"devices"_s).toArray();
        QCOMPARE(devices.size(), 2);
        QCOMPARE(devices.at(0).toObject().value(u"name"_s).toString(), Comes.Name);
        QCOMPARE(devices.at(0).toObject().value(u"state"_s).toString(),
                 FleetStateKey(TFleetState::Sent));
        QVERIFY(!root.value(u"sha256"_s).toString().isEmpty());
    } else {
        const QList<QByteArray> lines = content.trimmed().split('\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(1).contains(Comes.Name.toUtf8()));
        QVERIFY(lines.at(2).contains(Ftp.Name.toUtf8()));
    }
}

// A chosen device whose address an unchosen one (or one the grid's filter hides) holds too
// is never sent the file: whichever won ARP would take it.
void TestUpgradeDevicesForm::sharedAddressWithAnUnchosenDeviceIsSkipped()
{
    TDevice twin = Same;
    twin.Ip = Comes.Ip;
    TFleetHarness h;
    h.Open({Comes, Gone}, m_firmware, {twin});
    QCOMPARE(h.State(0), FleetStateText(TFleetState::Skipped));
    QVERIFY2(h.Note(0).contains(u"Another device answers from 10.77.9.1"_s) &&
                 h.Note(0).contains(u"same firmware"_s),
             qPrintable(h.Note(0)));
    QCOMPARE(h.State(1), FleetStateText(TFleetState::Waiting));

    QSignalSpy ended(h.Form.get(), &TUpgradeDevicesForm::RunEnded);
    h.Form->findChild<QCheckBox *>(u"VerifyCheck"_s)->setChecked(false);
    h.Click("StartButton");
    QTRY_VERIFY(h.Upload(Gone.Ip));
    h.Send(Gone.Ip);
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(h.UploadsTo(Comes.Ip), 0);
    QCOMPARE(h.State(0), FleetStateText(TFleetState::Skipped));
}

// A configuration list need not change the firmware text: back and answering is its success.
void TestUpgradeDevicesForm::configurationListEndsBack()
{
    const QString list = m_dir.filePath(u"site.cfg"_s);
    QVERIFY(makeFile(m_dir.filePath(u"a.cfg"_s)));
    {
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("a.cfg\n") == 6);
    }
    TFleetHarness h(4, true, LongWaitMs);
    h.Open({Ftp}, list);
    QCOMPARE(h.State(0), FleetStateText(TFleetState::Waiting));
    QSignalSpy ended(h.Form.get(), &TUpgradeDevicesForm::RunEnded);
    h.Click("StartButton");
    QTRY_VERIFY(h.Upload(Ftp.Ip));
    h.Send(Ftp.Ip);
    QTRY_COMPARE(h.State(0), FleetStateText(TFleetState::Restarting));
    // Silent through one scan (its restart), then back with the same text.
    QTRY_VERIFY(!h.Running().isEmpty());
    h.AnswerScans([] { return TAnswerList(); });
    QTRY_VERIFY((h.AnswerScans([] {
        TAnswerList answers;
        answers.push_back(answerOf(Ftp, Ftp.Ip, Ftp.Firmware));
        return answers;
    }),
                 ended.count() == 1));
    QCOMPARE(h.State(0), FleetStateText(TFleetState::Back));
    QCOMPARE(h.Cell(0, TFleetTableModel::ColumnFirmwareAfter), Ftp.Firmware);
    QVERIFY(h.Form->Run().AllSucceeded());
}

// The dialog's verify choice: off, a programmed device is Sent and never looked for.
void TestUpgradeDevicesForm::verifyOffEndsSent()
{
    TFleetHarness h;
    h.Open({Comes}, m_firmware);
    auto *verify = h.Form->findChild<QCheckBox *>(u"VerifyCheck"_s);
    QVERIFY(verify->isChecked());
    verify->setChecked(false);
    QSignalSpy ended(h.Form.get(), &TUpgradeDevicesForm::RunEnded);
    h.Click("StartButton");
    QTRY_VERIFY(h.Upload(Comes.Ip));
    h.Send(Comes.Ip);
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(h.State(0), FleetStateText(TFleetState::Sent));
    QVERIFY2(h.Note(0).contains(u"Not verified"_s), qPrintable(h.Note(0)));
    QVERIFY(h.Running().isEmpty());
}

// Closing while devices are only being verified: after the confirmation their rows are Sent,
// "Not verified (closed)", in the report; without it the run goes on. An upload under way
// keeps the dialog open without asking.
void TestUpgradeDevicesForm::closeWhileVerifying()
{
    TFleetHarness h(4, true, LongWaitMs);
    h.ReportPath = m_dir.filePath(u"closed.csv"_s);
    h.Open({Comes, Same, Gone}, m_firmware);
    h.Click("StartButton");
    QTRY_VERIFY(h.Upload(Comes.Ip) && h.Upload(Same.Ip) && h.Upload(Gone.Ip));
    h.Send(Comes.Ip);
    h.Send(Same.Ip);
    QTRY_COMPARE(h.State(1), FleetStateText(TFleetState::Restarting));
    QVERIFY(!h.Button("CloseButton")->isEnabled());
    QVERIFY(!h.CanClose());
    QVERIFY(h.CloseAsked.isEmpty());

    h.Send(Gone.Ip);
    QTRY_COMPARE(h.State(2), FleetStateText(TFleetState::Restarting));
    QVERIFY(h.Button("CloseButton")->isEnabled());
    // Comes is back; the other two are still looked for.
    QTRY_VERIFY((h.AnswerScans([] {
        TAnswerList answers;
        answers.push_back(answerOf(Comes, u"10.77.9.11"_s, u"2.5.0"_s));
        return answers;
    }),
                 h.State(0) == FleetStateText(TFleetState::Verified)));

    h.CloseAnswer = false;
    QVERIFY(!h.CanClose());
    QCOMPARE(h.CloseAsked, QList<int>{2});
    QVERIFY(h.Form->IsRunning());
    QCOMPARE(h.State(1), FleetStateText(TFleetState::Restarting));
    QVERIFY(!QFile::exists(h.ReportPath));

    QSignalSpy ended(h.Form.get(), &TUpgradeDevicesForm::RunEnded);
    h.CloseAnswer = true;
    h.Click("CloseButton");
    QVERIFY(!h.Form->isVisible());
    QCOMPARE(h.CloseAsked.size(), 2);
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(!h.Form->IsRunning());
    QCOMPARE(h.State(0), FleetStateText(TFleetState::Verified));
    for (int row : {1, 2}) {
        QCOMPARE(h.State(row), FleetStateText(TFleetState::Sent));
        QCOMPARE(h.Note(row), u"Not verified (closed)"_s);
    }
    QFile report(h.ReportPath);
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = report.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 4);
    for (int line : {2, 3})
        QVERIFY2(lines.at(line).contains("Not verified (closed)"), lines.at(line).constData());
    QVERIFY(h.Errors.isEmpty());
}

namespace {

// A catalogue in `dir` with the TFTP type's and the FTP type's files; `extra` adds rows.
QString writeCatalogue(const QTemporaryDir &dir, const QByteArray &extra = {})
{
    makeFile(dir.filePath(u"tftp.bin"_s));
    makeFile(dir.filePath(u"ftp-image.bin"_s));
    const QString path = dir.filePath(u"site.csv"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("type,file,version\n0x08050200,tftp.bin,2.5.0\n0x04030200,ftp-image.bin,1.1\n" +
               extra);
    return path;
}

} // namespace

void TestUpgradeDevicesForm::aRefusedCatalogueChangesNothing()
{
    TFleetHarness h;
    h.Open({Comes, Ftp}, QString());
    h.CataloguePath = writeCatalogue(m_dir, "0x08050300,missing.bin,1.0\n");
    h.Click("CatalogueButton");
    QCOMPARE(h.Errors.size(), 1);
    QVERIFY2(h.Errors[0].startsWith(h.CataloguePath + u":4: "_s), qPrintable(h.Errors[0]));
    QVERIFY(!h.Button("StartButton")->isEnabled());
    h.Click("StartButton");
    QVERIFY(!h.Form->Started());
}

void TestUpgradeDevicesForm::catalogueGivesEachTypeItsFileAndStagedWaitsForTheFirst()
{
    TFleetHarness h;
    h.Open({Comes, Same, Ftp}, m_firmware);
    h.CataloguePath = writeCatalogue(m_dir);
    h.Form->findChild<QCheckBox *>(u"StagedCheck"_s)->setChecked(true);
    h.Click("CatalogueButton");
    QVERIFY2(h.Errors.isEmpty(), qPrintable(h.Errors.join(u'\n')));
    const QList<TFleetRow> rows = h.Form->Run().Rows();
    QCOMPARE(rows[0].FileName, m_dir.filePath(u"tftp.bin"_s));
    QCOMPARE(rows[0].ExpectedVersion, u"2.5.0"_s);
    QCOMPARE(rows[2].FileName, m_dir.filePath(u"ftp-image.bin"_s));
    QCOMPARE(rows[2].ExpectedVersion, u"1.1"_s);
    QCOMPARE(h.State(2), FleetStateText(TFleetState::Waiting)); // the one file refused it

    h.Click("StartButton");
    QVERIFY(h.Form->Started());
    // The first of each type goes; the second TFTP device waits for the first's verdict.
    QTRY_VERIFY(h.Upload(Comes.Ip) && h.Upload(Ftp.Ip));
    QCOMPARE(h.Upload(Same.Ip), nullptr);
    h.Send(Comes.Ip);
    QCOMPARE(h.Upload(Same.Ip), nullptr);
    const auto scanRuns = [&h] {
        const auto running = h.Running();
        return std::any_of(running.cbegin(), running.cend(),
                           [](const auto *c) { return c->Prepared == Kind::Scan; });
    };
    QTRY_VERIFY(scanRuns());
    h.AnswerScans([] {
        TAnswerList answers;
        answers.push_back(answerOf(Comes, Comes.Ip, u"2.5.0"_s));
        return answers;
    });
    QCOMPARE(h.State(0), FleetStateText(TFleetState::Verified));
    QTRY_VERIFY(h.Upload(Same.Ip));
}

QTEST_MAIN(TestUpgradeDevicesForm)
#include "test_upgradedevicesform.moc"
