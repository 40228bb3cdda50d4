// Configure and Start Dropbear from the main window, with the real dialog and locator worker,
// checked from the simulated devices' side. Runs only inside the test network of
// scripts/testnet.sh, one test function per run, with the simulator's log at MARIVOLEN_SIM_LOG.
#include "formmainharness.h"
#include "netwindow.h"

#include "core/locator/locatorrequests.h"
#include "core/locator/optionaccess.h"
#include "devsim/simconfig.h"
#include "gui/config/configform.h"
#include "gui/config/ipedit.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr int ShortSendWait = 100;

QList<QJsonObject> simLog()
{
    QList<QJsonObject> lines;
    QFile file(qEnvironmentVariable("MARIVOLEN_SIM_LOG"));
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd())
            lines.append(QJsonDocument::fromJson(file.readLine()).object());
    }
    return lines;
}

// The valid requests of one wire command that reached the device.
QList<QJsonObject> requestsTo(const QString &device, int command)
{
    QList<QJsonObject> requests;
    for (const QJsonObject &line : simLog()) {
        if (line.value(u"event"_s) == u"request"_s && line.value(u"valid"_s).toBool() &&
            line.value(u"command"_s).toInt() == command &&
            line.value(u"devices"_s).toArray().contains(device))
            requests.append(line);
    }
    return requests;
}

// The device's settings after each write it applied.
QList<QJsonObject> settingsStoredBy(const QString &device)
{
    QList<QJsonObject> stored;
    for (const QJsonObject &line : simLog()) {
        if (line.value(u"event"_s) == u"settings"_s && line.value(u"device"_s) == device)
            stored.append(line.value(u"settings"_s).toObject());
    }
    return stored;
}

QByteArray hexOf(const QJsonObject &request)
{
    return request.value(u"hex"_s).toString().toLatin1();
}

} // namespace

class TestFormMainNetCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void configure_data();
    void configure();
    void dropbear();

private:
    int deviceIndex(const QString &ip) const;
    QAction *action(const char *name) const;
    // The dialog's part of a configure row, run inside its modal loop; ends with OK, or with
    // Cancel and the reason when the dialog is not what the row expects.
    QString editDialog();

    QTemporaryDir m_settingsDir;
    std::unique_ptr<TFormMain> m_window;
    TConfigForm *m_configForm = nullptr;
};

void TestFormMainNetCommands::initTestCase()
{
    if (!InsideTestNetwork())
        QSKIP("needs the test network of scripts/testnet.sh");
    QVERIFY2(QFile::exists(qEnvironmentVariable("MARIVOLEN_SIM_LOG")),
             "MARIVOLEN_SIM_LOG must name the simulator's log");
    QVERIFY(m_settingsDir.isValid());
    SandboxUserSettings(m_settingsDir);
}

// Every row starts from a window that has scanned the three devices.
void TestFormMainNetCommands::init()
{
    // Real pacing is the timing test's: here a short wait keeps the set-up scan and the
    // commands quick.
    m_window = std::make_unique<TFormMain>(NetWindowServices(ShortSendWait));
    // Owned by the window, as at program start.
    m_configForm = new TConfigForm(m_window.get());
    m_window->SetConfigDialog([form = m_configForm](TInfo &entry) { return form->Execute(entry); });
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    QTest::keyClick(m_window.get(), Qt::Key_F5);
    QVERIFY(m_window->IsBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->IsBusy(), 9000);
    QCOMPARE(m_window->Devices().size(), 3);
}

void TestFormMainNetCommands::cleanup()
{
    m_window.reset();
    m_configForm = nullptr;
}

int TestFormMainNetCommands::deviceIndex(const QString &ip) const
{
    const QList<TInfo> &devices = m_window->Devices().Devices();
    for (qsizetype i = 0; i < devices.size(); ++i) {
        if (devices.at(i).IPAddress == ip)
            return int(i);
    }
    return -1;
}

QAction *TestFormMainNetCommands::action(const char *name) const
{
    return m_window->findChild<QAction *>(QString::fromLatin1(name));
}

void TestFormMainNetCommands::configure_data()
{
    QTest::addColumn<QString>("device");
    // What the user does in the dialog; empty and 0 leave a control as filled.
    QTest::addColumn<bool>("dhcp");
    QTest::addColumn<QString>("ipAddress");
    QTest::addColumn<QString>("dns1");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("https");
    // The outcome: the flags slot, and the request that goes out.
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("withPort");
    QTest::addColumn<int>("requestBytes");

    // Web access class 3 (0x04030200), flags 0x12: DHCP off and HTTPS on keep bit 1.
    QTest::newRow("ok_webAccess3_command1") << u"10.77.6.1"_s << false << u"10.77.6.50"_s
                                            << QString() << 8443 << true << 0x82 << true << 71;
    // Class 0 (257), flags 0x40: the port stays off the wire; DHCP on keeps bit 6.
    QTest::newRow("ok_webAccess0_command2") << u"10.77.6.2"_s << true << QString()
                                            << u"10.77.0.53"_s << 0 << false << 0x50 << false << 66;
}

QString TestFormMainNetCommands::editDialog()
{
    QFETCH(QString, device);
    QFETCH(bool, dhcp);
    QFETCH(QString, ipAddress);
    QFETCH(QString, dns1);
    QFETCH(int, port);
    QFETCH(bool, https);

    TConfigForm &form = *m_configForm;
    const auto fail = [&form](const QString &why) {
        form.reject();
        return why;
    };
    if (!form.isVisible())
        return u"the dialog is not shown"_s;
    auto *ipEdit = form.findChild<TIPEdit *>(u"IPAddressEdit"_s);
    auto *dns1Edit = form.findChild<TIPEdit *>(u"DNS1Edit"_s);
    auto *dhcpBox = form.findChild<QCheckBox *>(u"DHCP"_s);
    auto *portBox = form.findChild<QSpinBox *>(u"Port"_s);
    if (ipEdit->Text() != device)
        return fail(u"the dialog shows %1, not the selected device"_s.arg(ipEdit->Text()));

    if (!dhcp && dhcpBox->isChecked())
        dhcpBox->click();
    for (auto [edit, text] : {std::pair{ipEdit, ipAddress}, std::pair{dns1Edit, dns1}}) {
        if (text.isEmpty())
            continue;
        if (!edit->isEnabled())
            return fail(edit->objectName() + u" is disabled"_s);
        edit->SetText(text);
    }
    if (dhcp && !dhcpBox->isChecked())
        dhcpBox->click();
    // The port is typed while HTTP is chosen: choosing HTTPS disables it.
    if (port != 0) {
        if (!portBox->isVisible() || !portBox->isEnabled())
            return fail(u"the port cannot be edited"_s);
        portBox->setValue(port);
    }
    if (https) {
        auto *httpsButton = form.findChild<QRadioButton *>(u"HTTPSAccess"_s);
        if (!httpsButton->isVisible())
            return fail(u"no HTTPS choice"_s);
        httpsButton->click();
    }
    QTest::mouseClick(form.findChild<QPushButton *>(u"ButtonOk"_s), Qt::LeftButton);
    return {};
}

// The real dialog edits the listed record and the real worker sends it: the device receives
// exactly the request the record makes and stores exactly the record's settings.
void TestFormMainNetCommands::configure()
{
    QFETCH(QString, device);
    QFETCH(QString, ipAddress);
    QFETCH(QString, dns1);
    QFETCH(int, port);
    QFETCH(int, flags);
    QFETCH(bool, withPort);
    QFETCH(int, requestBytes);

    const int index = deviceIndex(device);
    QVERIFY(index >= 0);
    ClickDeviceRow(*m_window, index);
    QCOMPARE(m_window->Selected(), index);

    std::optional<QString> dialogOutcome;
    QTimer::singleShot(0, m_configForm, [&] { dialogOutcome = editDialog(); });
    QTest::keyClick(m_window.get(), Qt::Key_F7);
    QVERIFY2(dialogOutcome, "Configure showed no dialog");
    QVERIFY2(dialogOutcome->isEmpty(), qPrintable(*dialogOutcome));
    QVERIFY(m_window->IsBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->IsBusy(), 8000);
    QVERIFY(action("ActionConfig")->isEnabled());

    // The record holds what was typed.
    const TInfo &record = m_window->Devices().Devices().at(index);
    if (!ipAddress.isEmpty())
        QCOMPARE(GetOptionAddress(record.Options[OptionSlot::IPAddress]), ipAddress);
    if (!dns1.isEmpty())
        QCOMPARE(GetOptionAddress(record.Options[OptionSlot::Dns1]), dns1);
    if (port != 0)
        QCOMPARE(GetOptionInteger(record.Options[OptionSlot::HttpPort]), port);
    QCOMPARE(int(record.Options[OptionSlot::Flags].toInteger()), flags);

    // Acknowledged at once: one request, byte for byte the one the record makes.
    const QList<QJsonObject> writes = requestsTo(device, WireCommand::WriteSettings);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(hexOf(writes.first()),
             BuildSettingsRequest(record.Options, record.Source, withPort, Edition().LocatorFamily)
                 .toHex());
    QCOMPARE(hexOf(writes.first()).size() / 2, requestBytes);

    const QList<QJsonObject> stored = settingsStoredBy(device);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first(), SettingsToJson(record.Options));
}

// The device acknowledges only its third Dropbear request: three requests, then the window is
// idle again without a message.
void TestFormMainNetCommands::dropbear()
{
    const QString device = u"10.77.6.3"_s;
    const int index = deviceIndex(device);
    QVERIFY(index >= 0);
    ClickDeviceRow(*m_window, index);
    QVERIFY(action("ActionDropbear")->isEnabled());

    action("ActionDropbear")->trigger();
    QVERIFY(m_window->IsBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->IsBusy(), 8000);
    QVERIFY(action("ActionDropbear")->isEnabled());
    QVERIFY(action("ActionScan")->isEnabled());

    const QList<QJsonObject> requests = requestsTo(device, WireCommand::Dropbear);
    QCOMPARE(requests.size(), 3);
    const QByteArray expected = BuildDropbearRequest(device, Edition().LocatorFamily).toHex();
    for (const QJsonObject &request : requests)
        QCOMPARE(hexOf(request), expected);
}

QTEST_MAIN(TestFormMainNetCommands)
#include "test_formmainnetcommands.moc"
