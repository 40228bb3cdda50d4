/*
 * Builds the real main window over fakes that only record what it does. The constructor fills the
 * window's services with lambdas that append to the harness's lists and answer from its fields,
 * and it gives command creation to the fake factory. A scan starts by pressing F5, and the
 * factory's newest fake is the command that press made; Scan then delivers the answers and
 * finishes that command.
 */
#include "formmainharness.h"

#include "netwindow.h"

#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;

std::unique_ptr<TLocatorAnswer> MakeAnswer(const QString &ip, quint32 type, const QString &name,
                                           quint64 mac)
{
    auto answer = std::make_unique<TLocatorAnswer>();
    answer->PeerIP = ip;
    answer->PeerPort = LocatorPort;
    answer->MAC = mac;
    // Without a MAC a device names itself by its address, which tells the devices apart too.
    answer->Source = mac ? MakeMacForm(mac) : MakeIPForm(TextToIP(ip));
    answer->Options[OptionSlot::DeviceType] = TOptionValue::fromU32(type);
    if (!name.isEmpty())
        answer->Options[OptionSlot::DeviceName] = TOptionValue::fromText(name);
    return answer;
}

void SandboxUserSettings(const QTemporaryDir &dir)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir.path());
}

TFormMainHarness::TFormMainHarness(const QString &build, const QString &title,
                                   const std::function<void(TFormMainServices &)> &adjust)
{
    TFormMainServices services;
    services.CreateCommand = Commands.Factory();
    services.OpenUrl = [this](const QUrl &url) {
        Events.append(u"open: "_s + url.toString());
        return true;
    };
    services.RunProcess = [this](const QString &program, const QStringList &arguments) {
        Events.append(u"run: "_s + program + u' ' + arguments.join(u' '));
        // Whatever RunError holds when the window runs the program is its result, so a test can
        // set it between steps.
        return RunError;
    };
    services.ShowError = [this](const QString &text) {
        Errors.append(text);
        // Window is still null while TFormMain's constructor runs, so errors shown during
        // construction, such as an unreadable setting, record false.
        BusyWhenShown.append(Window && Window->IsBusy());
    };
    services.Notify = [this](const QString &text) { Notifications.append(text); };
    services.Confirm = [this](const QString &question) {
        Questions.append(question);
        return ConfirmAnswer;
    };
    services.Edition = EditionForBuild(build);
    // The settings key follows the title, so harnesses that need settings apart pass distinct
    // titles.
    services.Title = title.isEmpty() ? u"marivolen-test"_s : title;
    if (adjust)
        adjust(services);
    // The lambdas capture this, so the harness must outlive the window; Window, declared last, is
    // destroyed first.
    Window = std::make_unique<TFormMain>(std::move(services));
}

bool TFormMainHarness::Show()
{
    Window->show();
    Window->activateWindow();
    return QTest::qWaitForWindowActive(Window.get());
}

QAction *TFormMainHarness::Action(const char *name) const
{
    return Window->findChild<QAction *>(QString::fromLatin1(name));
}

QTableView *TFormMainHarness::Grid() const
{
    return Window->findChild<QTableView *>(u"StringGrid"_s);
}

TFakeLocatorCommand *TFormMainHarness::StartScan()
{
    // The count is compared so that a press that creates no command returns null rather than an
    // older fake.
    const qsizetype before = Commands.Created();
    QTest::keyClick(Window.get(), Qt::Key_F5);
    return Commands.Created() > before ? Commands.Last() : nullptr;
}

void TFormMainHarness::Scan(const TAnswerList &answers)
{
    TFakeLocatorCommand *scan = StartScan();
    QVERIFY(scan);
    scan->Deliver(answers);
    // Finish deletes the command, so scan is not used after it.
    scan->Finish();
}

void TFormMainHarness::ClickRow(int row)
{
    ClickDeviceRow(*Window, row);
}
