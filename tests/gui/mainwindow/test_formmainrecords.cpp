// What the window records in the open site (a scan's new and missing devices, a note, a
// forget, an upgrade run) with the technician of the Options, and what it shows of the
// records: View > History and File > Site Report...
#include "formmainharness.h"

#include "core/locator/optionaccess.h"
#include "core/settings/techniciansetting.h"
#include "core/site/siteevents.h"
#include "core/site/sitefile.h"
#include "gui/mainwindow/devicetablemodel.h"
#include "gui/site/historydialog.h"
#include "gui/site/sitepapers.h"
#include "gui/site/sitereportdialog.h"
#include "gui/upgrade/upgradedevicesform.h"
#include "gui/widgets/filenameedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

#include <ctime>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Remembered and Answers both use this one type code, so a remembered device and the answer
// carrying the same MAC match in type.
constexpr quint32 TypeTftp = 0x08050200;

// Builds the site record of a device seen on an earlier visit; FirstSeen and LastSeen share one
// fixed UTC time, and TypeCode is the same one Answers puts on each answer.
TSiteDevice Remembered(quint64 mac, const QString &ip, const QString &name)
{
    TSiteDevice d;
    d.MAC = mac;
    d.IP = ip;
    d.Name = name;
    d.TypeCode = TypeTftp;
    d.FirstSeen = d.LastSeen = QDateTime(QDate(2026, 12, 14), QTime(8, 0), Qt::UTC);
    return d;
}

// Turns (MAC, IP, name) triples into the answers a harness scan delivers, in the given order.
TAnswerList Answers(const QList<std::tuple<quint64, QString, QString>> &devices)
{
    TAnswerList answers;
    for (const auto &[mac, ip, name] : devices)
        answers.push_back(MakeAnswer(ip, TypeTftp, name, mac));
    return answers;
}

// Reduces events to their kinds in file order, so a whole sequence can be checked with one
// QCOMPARE.
QList<TSiteEvent::Kind> Kinds(const QList<TSiteEvent> &events)
{
    QList<TSiteEvent::Kind> kinds;
    for (const TSiteEvent &event : events)
        kinds.append(event.What);
    return kinds;
}

// Builds an event as the window records it, with the technician that initTestCase wrote to the
// settings.
TSiteEvent Event(TSiteEvent::Kind what, quint64 mac, const QString &name, const QDateTime &time)
{
    TSiteEvent event;
    event.What = what;
    event.MAC = mac;
    event.Name = name;
    event.Time = time;
    event.Technician = u"Ann Smith"_s;
    return event;
}

// Runs `step` on the modal dialog of type T once it is shown.
template <typename T> void OnModal(const std::function<void(T &)> &step)
{
    // A 0 ms single shot runs only once the event loop turns, and by then the action's exec() has
    // started its modal loop, so activeModalWidget returns the dialog. QVERIFY here only leaves
    // the lambda, so callers also set a flag at the end of the step and check it afterwards.
    QTimer::singleShot(0, [step] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        step(*dialog);
    });
}

// Collects one column's cell texts from top to bottom; every cell of the column must hold an item,
// since item() gives null for an empty cell.
QStringList Column(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts.append(table->item(row, column)->text());
    return texts;
}

} // namespace

// Each test opens a site file in its own temporary folder in a TFormMainHarness window, acts on
// the window, then reads the file back with LoadSiteFile to see what was recorded.
class TestFormMainRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void scanNoteAndForgetAreRecorded();
    void twoWindowsLoseNoEvent();
    void upgradeRunIsRecordedAsItEnds();
    void propertiesChangeIsRecordedWithItsOutcome();
    void historyListsNewestFirstAndFilters();
    void siteReportSavesPdfOrSaysWhyNot();
    void historyShowsMarkupAsText();
    void watchRecordsMissingOnlyWhenGone();
    void siteReportIsNotSavedOverTheSite();
    void reportDaySkippingMidnightStartsThatDay();

private:
    // Holds the sandboxed user settings for the whole run, so the technician written at the start
    // stays readable in every test.
    QTemporaryDir m_settingsDir;
};

void TestFormMainRecords::initTestCase()
{
    QVERIFY(m_settingsDir.isValid());
    SandboxUserSettings(m_settingsDir);
    // Every event these tests expect carries the technician named here.
    WriteTechnicianSetting(u"marivolen-test"_s, u"Ann Smith"_s);
}

// A watch scans every few seconds: a device missing is recorded once, not at every scan.
void TestFormMainRecords::scanNoteAndForgetAreRecorded()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"customer.json"_s);
    TSite site;
    // 0x1 is remembered but never answers, 0x2 answers at its remembered address, and 0x3 answers
    // but is unknown to the site.
    site.Insert(Remembered(0x1, u"10.0.0.1"_s, u"gone box"_s));
    site.Insert(Remembered(0x2, u"10.0.0.2"_s, u"here box"_s));
    QCOMPARE(SaveSiteFile(path, site), std::nullopt);

    TFormMainHarness h;
    QVERIFY(h.Show());
    h.Window->OpenSite(path);
    const auto answers = [] {
        return Answers({{0x2, u"10.0.0.2"_s, u"here box"_s}, {0x3, u"10.0.0.3"_s, u"new box"_s}});
    };
    // Two identical scans: the second must add neither a second New for 0x3 nor a second Missing
    // for 0x1, which the event list below checks.
    h.Scan(answers());
    h.Scan(answers());
    // The note on row 0 is recorded for 0x2, as the third event shows.
    QVERIFY(h.Grid()->model()->setData(h.Grid()->model()->index(0, TDeviceTableModel::ColumnNote),
                                       u"by the gate"_s));
    // The same note again is no change.
    QVERIFY(h.Grid()->model()->setData(h.Grid()->model()->index(0, TDeviceTableModel::ColumnNote),
                                       u"by the gate"_s));
    // Row 2 is the missing 0x1, which the Forgotten event names; ConfirmAnswer makes the harness
    // answer yes to the one question Forget asks.
    h.ClickRow(2);
    h.ConfirmAnswer = true;
    h.Action("ActionForget")->trigger();
    QCOMPARE(h.Questions.size(), 1);

    // Read from disk rather than from the window, so the check covers what was actually saved.
    const TSiteLoad saved = LoadSiteFile(path);
    QCOMPARE(saved.Error, std::nullopt);
    const QList<TSiteEvent> events = saved.Site.Events();
    using K = TSiteEvent::Kind;
    // Exactly four events: New and Missing from the first scan, one Note although it was set
    // twice, and the forget.
    QCOMPARE(Kinds(events), (QList<K>{K::New, K::Missing, K::Note, K::Forgotten}));
    QCOMPARE(events[0].MAC, 0x3u);
    QCOMPARE(events[1].MAC, 0x1u);
    QCOMPARE(events[2].MAC, 0x2u);
    QCOMPARE(events[3].MAC, 0x1u);
    // The forgotten event keeps the remembered name, though the device is no longer in the site.
    QCOMPARE(events[3].Name, u"gone box"_s);
    for (const TSiteEvent &event : events) {
        QCOMPARE(event.Technician, u"Ann Smith"_s);
        QVERIFY(event.Time.isValid());
    }
    QVERIFY2(h.Errors.isEmpty(), qPrintable(h.Errors.join(u'\n')));
}

// Each window's events go into the file as it is when saved: neither drops the other's.
void TestFormMainRecords::twoWindowsLoseNoEvent()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"customer.json"_s);
    TSite site;
    site.Insert(Remembered(0x1, u"10.0.0.1"_s, u"first"_s));
    site.Insert(Remembered(0x2, u"10.0.0.2"_s, u"second"_s));
    QCOMPARE(SaveSiteFile(path, site), std::nullopt);

    // Both windows open the file before either writes, so each starts from the site as it was
    // before the other's note.
    TFormMainHarness a;
    TFormMainHarness b;
    a.Window->OpenSite(path);
    b.Window->OpenSite(path);
    QAbstractItemModel *gridA = a.Grid()->model();
    QAbstractItemModel *gridB = b.Grid()->model();
    // Without a scan the rows are the remembered devices, in MAC order.
    QVERIFY(gridA->setData(gridA->index(0, TDeviceTableModel::ColumnNote), u"note a"_s));
    // b writes last; had it saved only its own copy of the site, a's note would be gone and one
    // event would remain.
    QVERIFY(gridB->setData(gridB->index(1, TDeviceTableModel::ColumnNote), u"note b"_s));

    // One event from each window, in the order they were written.
    const QList<TSiteEvent> events = LoadSiteFile(path).Site.Events();
    QCOMPARE(events.size(), 2);
    QCOMPARE(events[0].MAC, 0x1u);
    QCOMPARE(events[1].MAC, 0x2u);
    QVERIFY(a.Errors.isEmpty() && b.Errors.isEmpty());
}

// One event per device of the run, as the run of the Upgrade devices dialog ends.
void TestFormMainRecords::upgradeRunIsRecordedAsItEnds()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"customer.json"_s);
    const QString firmware = dir.filePath(u"fw.bin"_s);
    {
        // The firmware file only has to exist with some content; the recorded events are expected
        // to carry its name and a 64-character SHA-256.
        QFile file(firmware);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("firmware"), 8);
    }
    // A fake factory for the dialog's fleet commands, apart from the harness's scan commands, so
    // the uploads can be found and finished by hand.
    TFakeCommandFactory fleetCommands;
    TFormMainHarness h(u"0"_s, {}, [&fleetCommands](TFormMainServices &services) {
        // Zero waits and a zero scan gap keep the fleet run from pausing between its steps.
        services.Fleet.SendWait = 0;
        services.Fleet.FinishWait = 0;
        services.Fleet.ScanGapMs = 0;
        services.Fleet.CreateCommand = [&fleetCommands](const TLocatorTransportFactory &) {
            return fleetCommands.Factory()();
        };
    });
    QVERIFY(h.Show());
    h.Window->OpenSite(path);
    h.Scan(Answers({{0x1, u"10.77.9.1"_s, u"box 1"_s}, {0x2, u"10.77.9.2"_s, u"box 2"_s}}));
    // Row 0 is clicked, then row 1 is Ctrl-clicked, so both devices are selected when F9 opens the
    // dialog.
    h.ClickRow(0);
    QTableView *grid = h.Grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      grid->visualRect(grid->model()->index(1, 0)).center());

    // Counted before the run, so the check inside the dialog sees only what the run adds.
    const qsizetype eventsBefore = LoadSiteFile(path).Site.Events().size();
    bool ran = false;
    OnModal<TUpgradeDevicesForm>([&](TUpgradeDevicesForm &form) {
        // The step must close the dialog itself or the exec() behind F9 never returns; the guard
        // closes it even when a QVERIFY leaves early.
        const auto closeAtEnd = qScopeGuard([&form] { form.done(QDialog::Rejected); });
        form.findChild<TFileNameEdit *>(u"UpgradeFile"_s)->SetFileName(firmware);
        form.findChild<QCheckBox *>(u"VerifyCheck"_s)->setChecked(false);
        QSignalSpy ended(&form, &TUpgradeDevicesForm::RunEnded);
        QTest::mouseClick(form.findChild<QPushButton *>(u"StartButton"_s), Qt::LeftButton);
        // Only started commands prepared as TFTP upgrades count; the lambda is re-evaluated at
        // each call, as commands are created while the run goes on.
        const auto uploads = [&] {
            QList<TFakeLocatorCommand *> running;
            for (qsizetype i = 0; i < fleetCommands.Created(); ++i) {
                TFakeLocatorCommand *command = fleetCommands.At(i);
                if (command && command->Starts > 0 &&
                    command->Prepared == TFakeLocatorCommand::Kind::TftpUpgrade)
                    running.append(command);
            }
            return running;
        };
        // Waits until both uploads have started, one per selected device.
        QTRY_COMPARE(uploads().size(), 2);
        for (TFakeLocatorCommand *upload : uploads()) {
            // The second device never acknowledges the upload: it fails.
            TCommandOutcome outcome;
            outcome.Acknowledged = upload->Host == u"10.77.9.1"_s;
            outcome.Finished = outcome.Acknowledged;
            // Only the acknowledged upload reports its progress before finishing.
            if (outcome.Acknowledged) {
                upload->OnProgress(u"fw.bin"_s, 100, false);
                upload->OnProgress(u"fw.bin"_s, 100, true);
            }
            upload->Finish(outcome);
        }
        // RunEnded fires once for the whole run, not once per device.
        QTRY_COMPARE(ended.count(), 1);
        // Recorded as the run ends, while the dialog is still open; closing adds none.
        QCOMPARE(LoadSiteFile(path).Site.Events().size(), eventsBefore + 2);
        ran = true;
    });
    // F9 opens the Upgrade devices dialog, and the queued step above runs inside its modal loop.
    QTest::keyClick(h.Window.get(), Qt::Key_F9);
    QVERIFY(ran);

    const QList<TSiteEvent> events = LoadSiteFile(path).Site.Events();
    QList<TSiteEvent> upgrades;
    for (const TSiteEvent &event : events) {
        if (event.What == TSiteEvent::Kind::Upgrade)
            upgrades.append(event);
    }
    // One upgrade event per device, whether its upload succeeded or failed.
    QCOMPARE(upgrades.size(), 2);
    for (const TSiteEvent &event : upgrades) {
        QCOMPARE(event.Technician, u"Ann Smith"_s);
        QCOMPARE(QFileInfo(event.File).fileName(), u"fw.bin"_s);
        QCOMPARE(event.Sha256.size(), 64);
        QVERIFY(!event.Outcome.isEmpty());
    }
    // The acknowledged device's event reads Sent; the other's starts with Failed.
    QCOMPARE(upgrades[0].IP, u"10.77.9.1"_s);
    QCOMPARE(upgrades[0].Outcome, u"Sent"_s);
    QVERIFY2(upgrades[1].Outcome.startsWith(u"Failed"_s), qPrintable(upgrades[1].Outcome));
}

// The settings Properties sent, before and after, once the device has answered.
void TestFormMainRecords::propertiesChangeIsRecordedWithItsOutcome()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"customer.json"_s);
    TFormMainHarness h;
    // The config dialog is replaced by a function that writes a new IP into the record and returns
    // 1, so the window goes on to send the settings.
    h.Window->SetConfigDialog([](TInfo &entry) {
        SetOptionAddress(entry.Options[OptionSlot::IPAddress], u"10.0.0.9"_s);
        return 1;
    });
    QVERIFY(h.Show());
    h.Window->OpenSite(path);
    h.Scan(Answers({{0x1, u"10.0.0.5"_s, u"box"_s}}));
    h.ClickRow(0);
    const qsizetype eventsBefore = LoadSiteFile(path).Site.Events().size();
    h.Action("ActionConfig")->trigger();
    // The newest command must be the settings write, not a scan.
    TFakeLocatorCommand *write = h.Commands.Last();
    QVERIFY(write && write->Prepared != TFakeLocatorCommand::Kind::Scan);
    // Nothing is recorded while the device has not answered.
    QCOMPARE(LoadSiteFile(path).Site.Events().size(), eventsBefore);
    TCommandOutcome acknowledged;
    acknowledged.Acknowledged = true;
    // Finishing with Acknowledged set is what lets the Settings event be written.
    write->Finish(acknowledged);

    const QList<TSiteEvent> events = LoadSiteFile(path).Site.Events();
    QCOMPARE(events.size(), eventsBefore + 1);
    const TSiteEvent &event = events.last();
    QCOMPARE(event.What, TSiteEvent::Kind::Settings);
    QCOMPARE(event.MAC, 0x1u);
    QCOMPARE(event.Technician, u"Ann Smith"_s);
    // Applied is what a bulk set-up says of a change a rescan showed; this one was only taken.
    QCOMPARE(event.Outcome, u"Acknowledged"_s);
    const auto ip = std::ranges::find_if(
        event.Changes, [](const TSettingChange &change) { return change.After == u"10.0.0.9"_s; });
    QVERIFY(ip != event.Changes.cend());
    QVERIFY2(h.Errors.isEmpty(), qPrintable(h.Errors.join(u'\n')));
}

// History lists events newest first with local times; its filter offers every MAC the site or its
// events name, and the table follows the site while the dialog stays open.
void TestFormMainRecords::historyListsNewestFirstAndFilters()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"customer.json"_s);
    TSite site;
    site.Insert(Remembered(0x1, u"10.0.0.1"_s, u"alpha"_s));
    site.Insert(Remembered(0x2, u"10.0.0.2"_s, u"beta"_s));
    // A fixed UTC base; the three events are a minute apart, so their order is unambiguous.
    const QDateTime morning(QDate(2026, 12, 17), QTime(8, 0), Qt::UTC);
    using K = TSiteEvent::Kind;
    site.AddEvent(Event(K::New, 0x1, u"alpha"_s, morning));
    site.AddEvent(Event(K::Note, 0x2, u"beta"_s, morning.addSecs(60)));
    // 0x7 is not among the site's devices, and OtherMAC ties this event to 0x2, so filtering on
    // 0x2 shows it too.
    TSiteEvent replaced = Event(K::Replacement, 0x7, u"old gamma"_s, morning.addSecs(120));
    replaced.OtherMAC = 0x2;
    site.AddEvent(replaced);
    QCOMPARE(SaveSiteFile(path, site), std::nullopt);

    TFormMainHarness h;
    QVERIFY(h.Show());
    // Without a site there is nothing to show.
    QVERIFY(!h.Action("ActionHistory")->isEnabled());
    QVERIFY(!h.Action("ActionSiteReport")->isEnabled());
    h.Window->OpenSite(path);
    QVERIFY(h.Action("ActionHistory")->isEnabled());
    QVERIFY(h.Action("ActionSiteReport")->isEnabled());
    h.Action("ActionHistory")->trigger();
    // History opens without a modal loop: trigger returns, and the dialog is reached through
    // Papers().
    THistoryDialog *history = h.Window->Papers().History();
    QVERIFY(history);
    const auto *table = history->findChild<QTableWidget *>(u"EventsTable"_s);
    auto *filter = history->findChild<QComboBox *>(u"DeviceFilter"_s);
    QVERIFY(table && filter);

    // Times are shown in local time, so the expected text is made by the same conversion and holds
    // in any zone.
    const QString local = morning.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s);
    QCOMPARE(Column(table, THistoryDialog::ColumnKind),
             (QStringList{EventKindText(K::Replacement), EventKindText(K::Note),
                          EventKindText(K::New)}));
    QVERIFY2(Column(table, THistoryDialog::ColumnTime).last().startsWith(local),
             qPrintable(Column(table, THistoryDialog::ColumnTime).last()));
    // The device cell is the name, then the MAC as six colon-separated hex pairs: 0x1 becomes
    // 00:00:00:00:00:01.
    QCOMPARE(Column(table, THistoryDialog::ColumnDevice).last(), u"alpha 00:00:00:00:00:01"_s);
    QCOMPARE(Column(table, THistoryDialog::ColumnTechnician).first(), u"Ann Smith"_s);

    // "All devices", then each device the site or its history names, the forgotten one too.
    QCOMPARE(filter->itemText(0), u"All devices"_s);
    // Four entries: All devices, 0x1, 0x2 and the forgotten 0x7.
    QCOMPARE(filter->count(), 4);
    // Each entry's data is its MAC as a quint64, so findData must be given that type to match.
    filter->setCurrentIndex(filter->findData(quint64(0x2)));
    QCOMPARE(Column(table, THistoryDialog::ColumnKind),
             (QStringList{EventKindText(K::Replacement), EventKindText(K::Note)}));

    // It follows the site while open, the chosen device kept.
    h.Scan(Answers({{0x2, u"10.0.0.2"_s, u"beta"_s}}));
    // The scan answered only by 0x2 makes 0x1 missing; the filter stays on 0x2, still with two
    // rows.
    QCOMPARE(history->Device(), 0x2u);
    QCOMPARE(table->rowCount(), 2);
    filter->setCurrentIndex(filter->findData(quint64(0x1)));
    // Switching to 0x1 shows the Missing event that scan just added, above its New.
    QCOMPARE(Column(table, THistoryDialog::ColumnKind),
             (QStringList{EventKindText(K::Missing), EventKindText(K::New)}));
}

// Save as PDF writes the file; a file that cannot be written is said in an error box naming
// it, and nothing is left behind.
void TestFormMainRecords::siteReportSavesPdfOrSaysWhyNot()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"customer.json"_s);
    TSite site;
    site.Insert(Remembered(0x1, u"10.0.0.1"_s, u"alpha"_s));
    QCOMPARE(SaveSiteFile(path, site), std::nullopt);
    const QString pdf = dir.filePath(u"report.pdf"_s);
    // A path inside a folder that does not exist, so writing there fails.
    const QString refused = dir.filePath(u"no such folder/report.pdf"_s);

    TFormMainHarness h;
    QVERIFY(h.Show());
    h.Window->OpenSite(path);
    QString chosen;
    TSiteReportServices services;
    // ChooseFile returns whatever chosen holds at the moment of the click, so one dialog can save
    // twice to two different paths.
    services.ChooseFile = [&chosen](TReportFormat) { return chosen; };
    h.Window->Papers().SetReportServices(services);
    bool shown = false;
    OnModal<TSiteReportDialog>([&](TSiteReportDialog &dialog) {
        const auto closeAtEnd = qScopeGuard([&dialog] { dialog.reject(); });
        // The report starts by default at the visit's start for the current time, compared in UTC.
        QCOMPARE(dialog.Since(), VisitStart(QDateTime::currentDateTimeUtc()).toUTC());
        auto *save = dialog.findChild<QPushButton *>(u"SavePdfButton"_s);
        QVERIFY(save);
        chosen = pdf;
        QTest::mouseClick(save, Qt::LeftButton);
        chosen = refused;
        QTest::mouseClick(save, Qt::LeftButton);
        shown = true;
    });
    h.Action("ActionSiteReport")->trigger();
    QVERIFY(shown);

    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // A written PDF begins with the bytes %PDF-.
    QVERIFY(written.read(5) == "%PDF-");
    QCOMPARE(h.Errors.size(), 1);
    // The message may show the path with native separators or as given; either passes.
    QVERIFY2(h.Errors[0].contains(QDir::toNativeSeparators(refused)) ||
                 h.Errors[0].contains(refused),
             qPrintable(h.Errors[0]));
    // The failed save must leave no file at the refused path.
    QVERIFY(!QFileInfo::exists(refused));
}

// The report saved where the open site's file is would leave a page and no site: an error box,
// and the site as it was.
void TestFormMainRecords::siteReportIsNotSavedOverTheSite()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"customer.json"_s);
    TSite site;
    site.Insert(Remembered(0x1, u"10.0.0.1"_s, u"alpha"_s));
    QCOMPARE(SaveSiteFile(path, site), std::nullopt);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The site file's bytes before the report, compared after the refused save.
    const QByteArray before = file.readAll();
    file.close();

    TFormMainHarness h;
    QVERIFY(h.Show());
    h.Window->OpenSite(path);
    TSiteReportServices services;
    services.ChooseFile = [&dir](TReportFormat) -> QString {
        // The site's own file reached through a /./ segment, so the window has to see through the
        // path's spelling to refuse it.
        return dir.path() + u"/./customer.json"_s;
    };
    h.Window->Papers().SetReportServices(services);
    bool shown = false;
    OnModal<TSiteReportDialog>([&](TSiteReportDialog &dialog) {
        const auto closeAtEnd = qScopeGuard([&dialog] { dialog.reject(); });
        auto *save = dialog.findChild<QPushButton *>(u"SaveHtmlButton"_s);
        QVERIFY(save);
        QTest::mouseClick(save, Qt::LeftButton);
        shown = true;
    });
    h.Action("ActionSiteReport")->trigger();
    QVERIFY(shown);
    QCOMPARE(h.Errors.size(), 1);
    QVERIFY2(h.Errors[0].contains(u"customer.json"_s), qPrintable(h.Errors[0]));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The site file is unchanged, byte for byte.
    QCOMPARE(file.readAll(), before);
}

// A watch calls a device gone once it missed two scans in a row: one lost answer of a busy
// network is no absence in the site's history either.
void TestFormMainRecords::watchRecordsMissingOnlyWhenGone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"customer.json"_s);
    TSite site;
    site.Insert(Remembered(0xA, u"10.0.0.10"_s, u"alpha"_s));
    site.Insert(Remembered(0xB, u"10.0.0.11"_s, u"beta"_s));
    QCOMPARE(SaveSiteFile(path, site), std::nullopt);

    TFormMainHarness h;
    QVERIFY(h.Show());
    h.Window->OpenSite(path);
    // A 20 ms interval makes the watch create its next scan almost as soon as one ends.
    h.Window->SetWatchInterval(20ms);
    const auto both = [] {
        return Answers({{0xA, u"10.0.0.10"_s, u"alpha"_s}, {0xB, u"10.0.0.11"_s, u"beta"_s}});
    };
    const auto alone = [] { return Answers({{0xA, u"10.0.0.10"_s, u"alpha"_s}}); };
    // One watch round: waits for a new command, checks it is a scan, then answers and finishes it
    // by hand.
    const auto watchScan = [&](const TAnswerList &answers) {
        const qsizetype before = h.Commands.Created();
        QTRY_VERIFY_WITH_TIMEOUT(h.Commands.Created() > before, 2000);
        TFakeLocatorCommand *scan = h.Commands.Last();
        QVERIFY(scan && scan->Prepared == TFakeLocatorCommand::Kind::Scan);
        scan->Deliver(answers);
        scan->Finish();
    };
    // Counts the Missing events for 0xB in the saved file; each bool adds 0 or 1.
    const auto missing = [&path] {
        qsizetype count = 0;
        const QList<TSiteEvent> events = LoadSiteFile(path).Site.Events();
        for (const TSiteEvent &event : events)
            count += event.What == TSiteEvent::Kind::Missing && event.MAC == 0xB;
        return count;
    };

    h.Scan(both());
    h.Action("ActionWatch")->trigger();
    QVERIFY(h.Window->IsWatching());
    // Starting the watch creates a scan at once, answered here before the timed rounds.
    h.Commands.Last()->Deliver(both());
    h.Commands.Last()->Finish();
    watchScan(alone()); // one lost answer
    watchScan(both());
    watchScan(alone());
    watchScan(both());
    // 0xB never missed two scans in a row, so nothing was recorded as missing.
    QCOMPARE(missing(), 0);
    watchScan(alone());
    watchScan(alone()); // gone
    // A third miss in a row records no second Missing.
    watchScan(alone());
    QCOMPARE(missing(), 1);
    // Triggering Watch again stops it, so no more scans are made after the test.
    h.Action("ActionWatch")->trigger();
    QVERIFY2(h.Errors.isEmpty(), qPrintable(h.Errors.join(u'\n')));
}

// A device's name or note holding markup is shown as typed, in the cell and in its tooltip
// (a tooltip takes text that looks like markup for markup).
void TestFormMainRecords::historyShowsMarkupAsText()
{
    TSite site;
    TSiteEvent note = Event(TSiteEvent::Kind::Note, 0x1, u"<b>Gate</b>"_s,
                            QDateTime(QDate(2026, 12, 14), QTime(8, 0), Qt::UTC));
    // The note's new text is an img tag, which a rich-text tooltip would render.
    note.Changes = {{u"Note"_s, {}, u"<img src=\"x\">"_s}};
    site.AddEvent(note);
    THistoryDialog history;
    history.SetSite(site);
    const auto *table = history.findChild<QTableWidget *>(u"EventsTable"_s);
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 1);
    // For the device and summary cells, a tooltip that looks like rich text must render to the
    // cell's own text, so the tags were escaped and not taken as markup.
    for (int column : {int(THistoryDialog::ColumnDevice), int(THistoryDialog::ColumnSummary)}) {
        const QTableWidgetItem *item = table->item(0, column);
        const QString tip = item->toolTip();
        const QString shown =
            Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
        QCOMPARE(shown, item->text());
    }
    // The cell keeps the tags exactly as typed.
    QVERIFY(table->item(0, THistoryDialog::ColumnDevice)->text().startsWith(u"<b>Gate</b>"_s));

    // A direction override would turn the text after it around, as the report does not let it.
    TSiteEvent turned = Event(TSiteEvent::Kind::Note, 0x2, u"Door \u202Egnp.exe"_s,
                              QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC));
    turned.Technician = u"Ann \u2067Smith"_s;
    turned.Changes = {{u"Note"_s, {}, u"by the \u202Bgate"_s}};
    site.AddEvent(turned);
    history.SetSite(site);
    QCOMPARE(table->rowCount(), 2);
    // Row 0 is the newer event, the one holding the direction controls; no cell of it may keep any
    // of the three.
    for (int column = 0; column < table->columnCount(); ++column) {
        const QString text = table->item(0, column)->text();
        for (const char16_t control : {u'\u202B', u'\u202E', u'\u2067'})
            QVERIFY2(!text.contains(QChar(control)), qPrintable(text));
    }
}

// Where the clocks go forward at midnight, the chosen day's changes start at its first hour,
// not at no time (which would list every change the site ever recorded).
void TestFormMainRecords::reportDaySkippingMidnightStartsThatDay()
{
    // TZ is saved, unset or not, and restored with tzset when the test ends, so later tests keep
    // the machine's zone.
    const QByteArray zone = qgetenv("TZ");
    const auto restore = qScopeGuard([&zone] {
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
    });
    qputenv("TZ", "America/Santiago");
    // tzset makes the C library take up the new zone for local-time conversions.
    tzset();
    TSite site;
    site.AddEvent(
        Event(TSiteEvent::Kind::Note, 0x1, u"alpha"_s, QDateTime(QDate(2026, 9, 1), QTime(12, 0))));
    TReportOptions options;
    options.Now = QDateTime(QDate(2026, 9, 6), QTime(10, 0));
    // VisitStart of the chosen now is the report's default start.
    options.Since = VisitStart(options.Now);
    TSiteReportDialog dialog(site, options);
    const QDateTime since = dialog.Since();
    QVERIFY(since.isValid());
    // The start falls on the chosen day in local time, even though that day has no midnight.
    QCOMPARE(since.toLocalTime().date(), QDate(2026, 9, 6));
    auto *day = dialog.findChild<QDateEdit *>(u"SinceDate"_s);
    QVERIFY(day);
    // Moving the date away and back makes the dialog work out the start again from the date edit.
    day->setDate(QDate(2026, 9, 5));
    day->setDate(QDate(2026, 9, 6));
    // The only event is days before the chosen day, so a start at no time would list it; an empty
    // list means the start fell on that day.
    QVERIFY(dialog.Report().Changes.isEmpty());
}

// Runs every private slot in declaration order inside a QApplication, which the widgets need.
QTEST_MAIN(TestFormMainRecords)
#include "test_formmainrecords.moc"
