// Update (F9) in the real window with the real dialog and locator worker, against simulated
// devices with a real TFTP server. Runs only inside the test network of scripts/testnet.sh,
// with the server's root folder at MARIVOLEN_TFTP_ROOT.
#include "../mainwindow/formmainharness.h"
#include "../mainwindow/netwindow.h"

#include "core/locator/locatorthread.h"
#include "gui/upgrade/upgradeform.h"
#include "gui/widgets/filenameedit.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QString TftpDevice = u"10.77.9.1"_s;
const QString SilentDevice = u"10.77.9.5"_s;
// Where the server's remap rule stores the remote name of a firmware upload.
const QString StoredName = u"firmware.bin"_s;

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          size / qsizetype(sizeof(quint32)));
    return bytes;
}

} // namespace

class TestUpgradeNet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void tftpUpgrade();
    void deviceDoesNotAcknowledge();

private:
    // Selects the device, presses F9 and, inside the dialog, chooses the file and presses
    // Upgrade; returns once the dialog has closed. Watches the dialog's progress meanwhile.
    void upgradeFromWindow(const QString &device, const QString &file);
    int deviceIndex(const QString &ip) const;
    void waitForScan(int devices);

    QTemporaryDir m_dir;
    std::unique_ptr<TFormMain> m_window;
    TUpgradeForm *m_form = nullptr;
    QStringList m_errors;
    QStringList m_progressSeen;
};

void TestUpgradeNet::initTestCase()
{
    if (!InsideTestNetwork())
        QSKIP("needs the test network of scripts/testnet.sh");
    QVERIFY2(QFileInfo(qEnvironmentVariable("MARIVOLEN_TFTP_ROOT")).isDir(),
             "MARIVOLEN_TFTP_ROOT must name the TFTP server's root");
    QVERIFY(m_dir.isValid());
    SandboxUserSettings(m_dir);
}

void TestUpgradeNet::init()
{
    m_errors.clear();
    m_progressSeen.clear();
    m_window = std::make_unique<TFormMain>(NetWindowServices());
    TUpgradeFormServices services;
    services.CreateCommand = [] {
        auto *command = new TLocatorThread();
        command->SetSendWait(500);
        // Long enough to see the waiting text, short enough for a test.
        command->SetFinishWait(1500);
        return command;
    };
    services.RunProcess = [](const QString &, const QStringList &) {
        return std::optional<QString>();
    };
    services.ShowError = [this](const QString &text) { m_errors.append(text); };
    // Owned by the window, as at program start.
    m_form = new TUpgradeForm(std::move(services), m_window.get());
    m_window->SetUpgradeDialog(
        [form = m_form](const TInfo &device) { return form->Execute(device); });
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_F5);
    waitForScan(2);
}

void TestUpgradeNet::cleanup()
{
    m_window.reset();
    m_form = nullptr;
}

void TestUpgradeNet::waitForScan(int devices)
{
    QVERIFY(m_window->IsBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->IsBusy(), 9000);
    QCOMPARE(m_window->Devices().size(), devices);
}

int TestUpgradeNet::deviceIndex(const QString &ip) const
{
    const QList<TInfo> &devices = m_window->Devices().Devices();
    for (qsizetype i = 0; i < devices.size(); ++i) {
        if (devices.at(i).IPAddress == ip)
            return int(i);
    }
    return -1;
}

void TestUpgradeNet::upgradeFromWindow(const QString &device, const QString &file)
{
    const int index = deviceIndex(device);
    QVERIFY(index >= 0);
    ClickDeviceRow(*m_window, index);
    QCOMPARE(m_window->Selected(), index);

    auto *fileLabel = m_form->findChild<QLabel *>(u"FileLabel"_s);
    auto *waitLabel = m_form->findChild<QLabel *>(u"WaitLabel"_s);
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, this, [&] {
        const QString seen = fileLabel->isVisible()   ? u"file "_s + fileLabel->text()
                             : waitLabel->isVisible() ? waitLabel->text()
                                                      : QString();
        if (!seen.isEmpty() && (m_progressSeen.isEmpty() || m_progressSeen.last() != seen))
            m_progressSeen.append(seen);
    });
    bool shown = false;
    QTimer::singleShot(0, m_form, [&] {
        shown = m_form->isVisible();
        m_form->findChild<TFileNameEdit *>(u"UpgradeFile"_s)->SetFileName(file);
        watch.start();
        QTest::mouseClick(m_form->findChild<QPushButton *>(u"UpgradeBtn"_s), Qt::LeftButton);
        if (!m_form->IsRunning())
            m_form->reject();
    });
    QTest::keyClick(m_window.get(), Qt::Key_F9);
    watch.stop();
    QVERIFY2(shown, "Update showed no dialog");
    QVERIFY(!m_form->isVisible());
}

// The whole upgrade: the file lands on the device as the firmware, the dialog showed the file
// being sent and then the waiting text, and the window scans again with its grid emptied first.
void TestUpgradeNet::tftpUpgrade()
{
    const QString stored =
        qEnvironmentVariable("MARIVOLEN_TFTP_ROOT") + u'/' + TftpDevice + u'/' + StoredName;
    QFile::remove(stored);
    const QString firmware = m_dir.filePath(u"Gateway-2.5.BIN"_s);
    const QByteArray content = randomBytes(3 * 1024 * 1024 + 12);
    {
        QFile file(firmware);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }

    upgradeFromWindow(TftpDevice, firmware);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    QCOMPARE(m_progressSeen.value(0), u"file Gateway-2.5.BIN"_s);
    QCOMPARE(m_progressSeen.last(), u"Waiting end of programming ..."_s);

    QCOMPARE(m_window->Devices().size(), 0);
    waitForScan(2);

    QFile received(stored);
    QVERIFY2(received.open(QIODevice::ReadOnly), qPrintable(stored));
    QVERIFY(received.readAll() == content);
}

// A device that never takes the upload: the user is told so before the dialog closes, and the
// window scans again as after any started upgrade.
void TestUpgradeNet::deviceDoesNotAcknowledge()
{
    const QString firmware = m_dir.filePath(u"fw.bin"_s);
    {
        QFile file(firmware);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(randomBytes(4096)) == 4096);
    }
    upgradeFromWindow(SilentDevice, firmware);
    QCOMPARE(m_errors, QStringList{u"The device at %1 did not acknowledge the upload request: "
                                   u"nothing was sent."_s.arg(SilentDevice)});
    QVERIFY(m_progressSeen.isEmpty());
    QCOMPARE(m_window->Devices().size(), 0);
    waitForScan(2);
}

QTEST_MAIN(TestUpgradeNet)
#include "test_upgradenet.moc"
