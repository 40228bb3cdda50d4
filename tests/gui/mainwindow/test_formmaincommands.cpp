// The main window's commands: Scan and the busy/idle cycle, closing and exiting while busy,
// Configure, Start Dropbear, the web pages with the ARP flush, and a grid of many devices.
#include "formmainharness.h"

#include "gui/config/configuredevicesform.h"

#include "core/config/configwriteback.h"
#include "core/devices/hiddenprocess.h"
#include "core/locator/optionaccess.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 TypeClass3 = 0x04030200;
constexpr quint32 TypeClass0Dropbear = 0x00000101;
constexpr quint32 TypeClass3Dropbear = 0x11000400;

bool waitCursorShown()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// Without CustomizeWindowHint the window has the platform's full title bar, Close included.
bool closeButtonShown(const TFormMain &window)
{
    const Qt::WindowFlags flags = window.windowHandle()->flags();
    return !flags.testFlag(Qt::CustomizeWindowHint) || flags.testFlag(Qt::WindowCloseButtonHint);
}

QString arpRun()
{
    const TCommandLine flush = ArpFlushCommand();
    return u"run: "_s + flush.Program + u' ' + flush.Arguments.join(u' ');
}

TAnswerList manyDevices(int count)
{
    TAnswerList answers;
    answers.reserve(count);
    for (int i = 0; i < count; ++i)
        answers.push_back(MakeAnswer(u"10.77.%1.%2"_s.arg(i / 250).arg(i % 250 + 1), TypeClass3,
                                     u"device %1"_s.arg(i), quint64(0x0050C2000000) + i));
    return answers;
}

} // namespace

class TestFormMainCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void scanTwice();
    void noWorker();
    void workerErrorShownBeforeIdle();
    void closeRefusedWhileBusy();
    void configure_data();
    void configure();
    void dropbear();
    void webPages_data();
    void webPages();
    void webPagesArpCannotStart();
    void hiddenProcessWaitsAndIgnoresExitCode();
    void webPagesDisabledWhileBusy();
    void manyDevices();
    void devicesOfAHostSetAsideLeaveTheGrid();
    void exitWhileBusy();
    void configureSeveralDevices();
    void sharedAddressRefusedOrWarned();

private:
    QTemporaryDir m_settingsDir;
};

void TestFormMainCommands::initTestCase()
{
    QVERIFY(m_settingsDir.isValid());
    SandboxUserSettings(m_settingsDir);
}

void TestFormMainCommands::scanTwice()
{
    TFormMainHarness h;
    QVERIFY(h.Show());
    h.Scan({});
    TAnswerList first;
    first.push_back(MakeAnswer(u"10.77.0.10"_s, TypeClass3));
    first.push_back(MakeAnswer(u"10.77.0.11"_s, TypeClass3));
    h.Scan(first);
    QCOMPARE(h.Window->Devices().size(), 2);
    QCOMPARE(h.Commands.Created(), 2);

    TFakeLocatorCommand *scan = h.StartScan();
    QVERIFY(scan);
    QCOMPARE(scan->Prepared, TFakeLocatorCommand::Kind::Scan);
    QCOMPARE(scan->Starts, 1);
    QVERIFY(h.Window->IsBusy());
    QVERIFY(waitCursorShown());
    QVERIFY(!closeButtonShown(*h.Window));
    // The list is emptied as the scan starts.
    QCOMPARE(h.Window->Devices().size(), 0);
    QCOMPARE(h.Grid()->model()->rowCount(), 1);

    // The second press finds the first scan running and does nothing; Scan stays enabled.
    QVERIFY(h.Action("ActionScan")->isEnabled());
    QVERIFY(!h.StartScan());
    QCOMPARE(h.Commands.Created(), 3);
    QCOMPARE(scan->Prepares, 1);
    QCOMPARE(scan->Starts, 1);

    scan->Deliver(first);
    scan->Finish();
    QVERIFY(!h.Window->IsBusy());
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(closeButtonShown(*h.Window));
    QVERIFY(h.Action("ActionConfig")->isEnabled());
    QCOMPARE(h.Window->Devices().size(), 2);
}

// The end of a command carries its error; the window shows it through its own error display
// while still busy, then goes idle.
void TestFormMainCommands::workerErrorShownBeforeIdle()
{
    TFormMainHarness h;
    QVERIFY(h.Show());
    TFakeLocatorCommand *scan = h.StartScan();
    QVERIFY(scan);
    TCommandOutcome failed;
    failed.Error = TDisplayError{5, u"The bound address is already in use"_s};
    failed.Message = u"Connection Error: The bound address is already in use"_s;
    scan->Finish(failed);
    QCOMPARE(h.Errors, QStringList{failed.Message});
    QCOMPARE(h.BusyWhenShown, QList<bool>{true});
    QVERIFY(!h.Window->IsBusy());
}

void TestFormMainCommands::noWorker()
{
    TFormMainHarness h;
    QVERIFY(h.Show());
    h.Scan({});
    TAnswerList one;
    one.push_back(MakeAnswer(u"10.77.0.10"_s, TypeClass3));
    h.Scan(one);
    h.Commands.Fail = true;
    QTest::keyClick(h.Window.get(), Qt::Key_F5);
    // Back to idle at once, with the emptied list.
    QVERIFY(!h.Window->IsBusy());
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(closeButtonShown(*h.Window));
    QVERIFY(h.Action("ActionScan")->isEnabled());
    QVERIFY(h.Window->Devices().isEmpty());
    QVERIFY(!h.Action("ActionConfig")->isEnabled());
}

void TestFormMainCommands::closeRefusedWhileBusy()
{
    TFormMainHarness h;
    QVERIFY(h.Show());
    QVERIFY(closeButtonShown(*h.Window));
    TFakeLocatorCommand *scan = h.StartScan();
    QVERIFY(scan);
    QVERIFY(!closeButtonShown(*h.Window));
    // Neither the widget's close nor the window system's close request gets through.
    QVERIFY(!h.Window->close());
    QVERIFY(!h.Window->windowHandle()->close());
    QVERIFY(h.Window->isVisible());

    scan->Finish();
    QVERIFY(closeButtonShown(*h.Window));
    QVERIFY(h.Window->close());
}

void TestFormMainCommands::configure_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<int>("dialogResult");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("home"); // what Home opens afterwards; empty: Home is disabled

    using Kind = TFakeLocatorCommand::Kind;
    QTest::newRow("ok_web_device_with_port")
        << TypeClass3 << 1 << static_cast<int>(Kind::ConfigWithPort)
        << u"http://10.77.0.11:8080/"_s;
    QTest::newRow("ok_no_web_access_without_port")
        << TypeClass0Dropbear << 1 << static_cast<int>(Kind::Config) << QString();
    QTest::newRow("ok_cancel_sends_nothing")
        << TypeClass3 << 2 << static_cast<int>(Kind::None) << QString();
}

void TestFormMainCommands::configure()
{
    QFETCH(quint32, type);
    QFETCH(int, dialogResult);
    QFETCH(int, command);
    QFETCH(QString, home);

    TFormMainHarness h;
    QVERIFY(h.Show());
    TAnswerList answers;
    answers.push_back(MakeAnswer(u"10.77.0.10"_s, TypeClass3));
    answers.push_back(MakeAnswer(u"10.77.0.11"_s, type, {}, 0x001122334455));
    answers.back()->Options[OptionSlot::Flags] = TOptionValue::fromU8(0x80);
    h.Scan(answers);
    h.ClickRow(1);

    // The dialog edits the selected entry in place and only says so on OK.
    QList<QString> shown;
    h.Window->SetConfigDialog([&](TInfo &entry) {
        shown << entry.IPAddress;
        if (dialogResult == 1) {
            SetOptionBit(entry.Options[OptionSlot::Flags], 7, false);
            SetOptionInteger(entry.Options[OptionSlot::HttpPort], 8080);
        }
        return dialogResult;
    });
    const qsizetype before = h.Commands.Created();
    QTest::keyClick(h.Window.get(), Qt::Key_F7);
    QCOMPARE(shown, QList<QString>{u"10.77.0.11"_s});

    const TInfo &entry = h.Window->Devices().Devices().at(1);
    if (command == static_cast<int>(TFakeLocatorCommand::Kind::None)) {
        QCOMPARE(h.Commands.Created(), before);
        QVERIFY(!h.Window->IsBusy());
        QVERIFY(h.Action("ActionConfig")->isEnabled());
        QCOMPARE(entry.Options[OptionSlot::Flags], TOptionValue::fromU8(0x80));
        return;
    }
    TFakeLocatorCommand *config = h.Commands.Last();
    QCOMPARE(h.Commands.Created(), before + 1);
    QCOMPARE(static_cast<int>(config->Prepared), command);
    QCOMPARE(config->Starts, 1);
    QCOMPARE(config->Target, entry.Source);
    QVERIFY(config->Options == entry.Options);
    QCOMPARE(config->Options[OptionSlot::HttpPort].toInteger(), 8080);
    QVERIFY(h.Window->IsBusy());
    QVERIFY(!closeButtonShown(*h.Window));

    // Busy: a second Configure does not even open the dialog.
    QTest::keyClick(h.Window.get(), Qt::Key_F7);
    QCOMPARE(shown.size(), 1);
    config->Finish();
    QVERIFY(!h.Window->IsBusy());
    QCOMPARE(h.Window->Selected(), 1);

    // The listed entry keeps the new settings: Home uses them until the next scan.
    QCOMPARE(h.Action("ActionHome")->isEnabled(), !home.isEmpty());
    if (!home.isEmpty()) {
        QTest::keyClick(h.Window.get(), Qt::Key_F8);
        QCOMPARE(h.Events.last(), u"open: "_s + home);
    }
}

void TestFormMainCommands::dropbear()
{
    TFormMainHarness h;
    QVERIFY(h.Show());
    TAnswerList answers;
    answers.push_back(MakeAnswer(u"10.77.0.10"_s, TypeClass3));
    answers.push_back(MakeAnswer(u"10.77.0.12"_s, TypeClass3Dropbear));
    h.Scan(answers);
    QVERIFY(!h.Action("ActionDropbear")->isEnabled());
    h.ClickRow(1);
    QVERIFY(h.Action("ActionDropbear")->isEnabled());

    h.Action("ActionDropbear")->trigger();
    TFakeLocatorCommand *command = h.Commands.Last();
    QCOMPARE(command->Prepared, TFakeLocatorCommand::Kind::Dropbear);
    QCOMPARE(command->Host, u"10.77.0.12"_s);
    QCOMPARE(command->Starts, 1);
    QVERIFY(h.Window->IsBusy());
    QVERIFY(!h.Action("ActionDropbear")->isEnabled());

    // While it runs a second request is ignored.
    h.Action("ActionDropbear")->trigger();
    QCOMPARE(h.Commands.Last(), command);
    command->Finish();
    QVERIFY(!h.Window->IsBusy());
    QVERIFY(h.Action("ActionDropbear")->isEnabled());
}

void TestFormMainCommands::webPages_data()
{
    QTest::addColumn<TOptionValue>("flags");
    QTest::addColumn<TOptionValue>("port");
    QTest::addColumn<QString>("home");

    QTest::newRow("ok_https") << TOptionValue::fromU8(0x80) << TOptionValue::fromU16(8443)
                              << u"https://10.77.0.10/"_s;
    QTest::newRow("ok_http_default_port")
        << TOptionValue::fromU8(0) << TOptionValue::fromU16(80) << u"http://10.77.0.10/"_s;
    QTest::newRow("ok_http_port") << TOptionValue::fromU8(0) << TOptionValue::fromU16(8080)
                                  << u"http://10.77.0.10:8080/"_s;
}

void TestFormMainCommands::webPages()
{
    QFETCH(TOptionValue, flags);
    QFETCH(TOptionValue, port);
    QFETCH(QString, home);

    TFormMainHarness h;
    QVERIFY(h.Show());
    TAnswerList answers;
    answers.push_back(MakeAnswer(u"10.77.0.10"_s, TypeClass3));
    answers.back()->Options[OptionSlot::Flags] = flags;
    answers.back()->Options[OptionSlot::HttpPort] = port;
    h.Scan(answers);

    QTest::keyClick(h.Window.get(), Qt::Key_F8);
    h.Action("ActionAdmin")->trigger();
    QCOMPARE(h.Events, (QStringList{arpRun(), u"open: "_s + home, arpRun(),
                                    u"open: "_s + home + u"sysadmin.htm"_s}));
    QVERIFY(h.Errors.isEmpty());
    QVERIFY(!h.Window->IsBusy());
}

void TestFormMainCommands::webPagesArpCannotStart()
{
    TFormMainHarness h;
    QVERIFY(h.Show());
    TAnswerList answers;
    answers.push_back(MakeAnswer(u"10.77.0.10"_s, TypeClass3));
    h.Scan(answers);
    h.RunError = u"No such program"_s;

#ifdef Q_OS_WIN
    // arp.exe that cannot start is shown, and the page stays closed.
    h.Action("ActionHome")->trigger();
    h.Action("ActionAdmin")->trigger();
    QCOMPARE(h.Events, (QStringList{arpRun(), arpRun()}));
    QCOMPARE(h.Errors, (QStringList{u"No such program"_s, u"No such program"_s}));
#else
    // A missing tool is a failed flush: said once on stderr, and the pages open.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(u"The ARP cache was not flushed: %1 could not be started "
                                    "(No such program)."_s.arg(ArpFlushCommand().Program)));
    QTest::failOnWarning(QRegularExpression(u"ARP"_s));
    h.Action("ActionHome")->trigger();
    h.Action("ActionAdmin")->trigger();
    QCOMPARE(h.Events, (QStringList{arpRun(), u"open: http://10.77.0.10/"_s, arpRun(),
                                    u"open: http://10.77.0.10/sysadmin.htm"_s}));
    QVERIFY(h.Errors.isEmpty());
#endif
}

// The flush behind the web pages: a tool that cannot start is reported, one that fails is not,
// and the page waits until the tool has ended.
void TestFormMainCommands::hiddenProcessWaitsAndIgnoresExitCode()
{
#ifdef Q_OS_UNIX
    QVERIFY(RunHiddenAndWait(u"/nonexistent/marivolen-no-such-tool"_s, {}).has_value());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString marker = dir.filePath(u"ended"_s);
    QCOMPARE(RunHiddenAndWait(u"sh"_s, {u"-c"_s, u"sleep 0.2; : > \"$0\"; exit 3"_s, marker}),
             std::nullopt);
    QVERIFY(QFile::exists(marker));
#else
    QSKIP("runs a POSIX shell");
#endif
}

void TestFormMainCommands::webPagesDisabledWhileBusy()
{
    TFormMainHarness h;
    QVERIFY(h.Show());
    TFakeLocatorCommand *scan = h.StartScan();
    QVERIFY(scan);
    TAnswerList answers;
    answers.push_back(MakeAnswer(u"10.77.0.10"_s, TypeClass3Dropbear));
    scan->Deliver(answers);
    QTest::keyClick(h.Window.get(), Qt::Key_F8);
    QTest::keyClick(h.Window.get(), Qt::Key_F7);
    QVERIFY(h.Events.isEmpty());
    QCOMPARE(h.Commands.Created(), 1);
    scan->Finish();
    QTest::keyClick(h.Window.get(), Qt::Key_F8);
    QCOMPARE(h.Events.size(), 2);
}

// Each delivery of a scan repeats every answer so far; the grid must stay a cheap view over
// the list. The benchmark prints the time of a whole scan of 10000 devices.
void TestFormMainCommands::manyDevices()
{
    constexpr int Count = 10000;
    const TAnswerList all = ::manyDevices(Count);
    TAnswerList firstPart = ::manyDevices(Count / 4);

    TFormMainHarness h;
    QVERIFY(h.Show());
    QBENCHMARK
    {
        TFakeLocatorCommand *scan = h.StartScan();
        QVERIFY(scan);
        scan->Deliver(firstPart);
        for (int delivery = 0; delivery < 4; ++delivery)
            scan->Deliver(all);
        scan->Finish();
    }
    const QAbstractItemModel *model = h.Grid()->model();
    QCOMPARE(model->rowCount(), Count);
    QCOMPARE(h.Window->Devices().size(), Count);
    QCOMPARE(model->index(Count - 1, 2).data().toString(), u"10.77.39.250"_s);
    QCOMPARE(model->index(Count - 1, 0).data().toString(), u"device 9999"_s);
    QCOMPARE(h.Window->Selected(), 0);
    QVERIFY(h.Action("ActionConfig")->isEnabled());

    h.Grid()->scrollToBottom();
    h.ClickRow(Count - 1);
    QCOMPARE(h.Window->Selected(), Count - 1);
}

// A host set aside for claiming more devices than an address holds has its answers taken out
// of the list between two deliveries: its rows leave the grid, the others stay in order.
void TestFormMainCommands::devicesOfAHostSetAsideLeaveTheGrid()
{
    TFormMainHarness h;
    QVERIFY(h.Show());
    TFakeLocatorCommand *scan = h.StartScan();
    QVERIFY(scan);
    TAnswerList first;
    first.push_back(MakeAnswer(u"10.77.0.10"_s, TypeClass3, u"steady"_s, 0x0050C2000001));
    for (quint64 forged = 0; forged < 3; ++forged)
        first.push_back(MakeAnswer(u"10.77.9.1"_s, TypeClass3, {}, 0x02F200000000 + forged));
    scan->Deliver(first);
    QCOMPARE(h.Grid()->model()->rowCount(), 4);

    TAnswerList later;
    later.push_back(MakeAnswer(u"10.77.0.10"_s, TypeClass3, u"steady"_s, 0x0050C2000001));
    later.push_back(MakeAnswer(u"10.77.0.11"_s, TypeClass3, u"late"_s, 0x0050C2000002));
    scan->Deliver(later);
    scan->Finish();
    const QAbstractItemModel *model = h.Grid()->model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(h.Window->Devices().size(), 2);
    QCOMPARE(model->index(0, 0).data().toString(), u"steady"_s);
    QCOMPARE(model->index(1, 0).data().toString(), u"late"_s);
    QCOMPARE(model->index(1, 2).data().toString(), u"10.77.0.11"_s);
}

// File > Exit ends the program also while a command runs; the command is left to itself.
void TestFormMainCommands::exitWhileBusy()
{
    TFormMainHarness h;
    QVERIFY(h.Show());
    QVERIFY(h.StartScan());
    QTimer::singleShot(0, h.Window.get(), [&h] { h.Action("MenuExit")->trigger(); });
    // A guard, should Exit not end the event loop.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!h.Window->isVisible());
    QVERIFY(h.Window->IsBusy());
}

QTEST_MAIN(TestFormMainCommands)
// With several rows highlighted, F7 opens "Configure devices" for them in the grid's order
// (sorted here), and the window scans again when it sent settings; one row keeps Properties.
void TestFormMainCommands::configureSeveralDevices()
{
    TFormMainHarness h;
    QVERIFY(h.Show());
    TAnswerList answers;
    for (int n = 3; n >= 1; --n)
        answers.push_back(MakeAnswer(u"192.168.0.100"_s, TypeClass3, u"unit %1"_s.arg(n),
                                     0x0050C2300000 + quint64(n)));
    h.Scan(answers);
    int single = 0;
    h.Window->SetConfigDialog([&](TInfo &) {
        ++single;
        return 2;
    });
    QList<QStringList> shown;
    bool apply = false;
    h.Window->SetConfigureDevicesDialog(
        [&](const QList<TInfo> &selected, const QList<TInfo> &listed) {
            QStringList names;
            for (const TInfo &device : selected)
                names << device.Options[OptionSlot::DeviceName].toText();
            shown << names;
            return apply && listed.size() == 3;
        });

    QTest::keyClick(h.Window.get(), Qt::Key_F7);
    QCOMPARE(single, 1);
    QVERIFY(shown.isEmpty());

    h.Grid()->sortByColumn(0, Qt::AscendingOrder);
    h.Grid()->selectAll();
    const qsizetype before = h.Commands.Created();
    QTest::keyClick(h.Window.get(), Qt::Key_F7);
    QCOMPARE(single, 1);
    QCOMPARE(shown, (QList<QStringList>{{u"unit 1"_s, u"unit 2"_s, u"unit 3"_s}}));
    QCOMPARE(h.Commands.Created(), before);

    apply = true;
    QTest::keyClick(h.Window.get(), Qt::Key_F7);
    QCOMPARE(h.Commands.Created(), before + 1);
    QCOMPARE(h.Commands.Last()->Prepared, TFakeLocatorCommand::Kind::Scan);
    h.Commands.Last()->Finish();
}

// A device that shares its address: the commands sent to an IP address are refused with the
// reason, the web pages ask first, and the settings dialog still opens.
void TestFormMainCommands::sharedAddressRefusedOrWarned()
{
    TFormMainHarness h;
    h.Window->SetUpgradeDialog([](const TInfo &) {
        QTest::qFail("the upgrade dialog opened", __FILE__, __LINE__);
        return false;
    });
    QVERIFY(h.Show());
    TAnswerList answers;
    answers.push_back(MakeAnswer(u"192.168.0.100"_s, TypeClass3Dropbear, {}, 0x0050C2300001));
    answers.push_back(MakeAnswer(u"192.168.0.100"_s, TypeClass3Dropbear, {}, 0x0050C2300002));
    h.Scan(answers);
    h.ClickRow(1);
    const qsizetype before = h.Commands.Created();

    for (const char *action : {"ActionUpdate", "ActionDropbear"}) {
        h.Errors.clear();
        h.Action(action)->trigger();
        QCOMPARE(h.Errors.size(), 1);
        QVERIFY2(
            h.Errors[0].startsWith(u"Address conflict: 2 devices answer from 192.168.0.100."_s),
            qPrintable(h.Errors[0]));
        QVERIFY(h.Errors[0].contains(u"Give each device its own address first"_s));
    }
    QCOMPARE(h.Commands.Created(), before);

    h.ConfirmAnswer = false;
    h.Action("ActionHome")->trigger();
    QCOMPARE(h.Questions.size(), 1);
    QVERIFY(h.Questions[0].startsWith(u"Address conflict: 2 devices answer from 192.168.0.100"_s));
    QVERIFY(h.Events.isEmpty());
    h.ConfirmAnswer = true;
    h.Action("ActionAdmin")->trigger();
    QCOMPARE(h.Questions.size(), 2);
    QCOMPARE(h.Events.last(), u"open: http://192.168.0.100/sysadmin.htm"_s);

    int opened = 0;
    h.Window->SetConfigDialog([&](TInfo &) {
        ++opened;
        return 2;
    });
    h.Action("ActionConfig")->trigger();
    QCOMPARE(opened, 1);
}

#include "test_formmaincommands.moc"
