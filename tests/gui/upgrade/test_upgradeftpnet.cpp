// Update (F9) in the real window, with the real dialog and worker, against a device whose FTP
// server hangs after the first mebibyte of the image with its connections open. Runs only
// inside the test network of scripts/testnet.sh (the server started with --freeze-after).
#include "../mainwindow/formmainharness.h"
#include "../mainwindow/netwindow.h"

#include "core/locator/locatorthread.h"
#include "gui/upgrade/upgradeform.h"
#include "gui/widgets/filenameedit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
const QString FtpDevice = u"10.77.9.2"_s;
constexpr int StallMs = 2000;
} // namespace

class TestUpgradeFtpNet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void aFrozenServerClosesTheDialogWithTheCause();

private:
    QTemporaryDir m_dir;
};

void TestUpgradeFtpNet::initTestCase()
{
    if (!InsideTestNetwork())
        QSKIP("needs the test network of scripts/testnet.sh");
    QVERIFY(m_dir.isValid());
    SandboxUserSettings(m_dir);
}

// The dialog cannot be closed while its worker runs; a hung device must therefore end the
// worker, or the user could never leave the dialog.
void TestUpgradeFtpNet::aFrozenServerClosesTheDialogWithTheCause()
{
    const QString image = m_dir.filePath(u"camera.image.bin"_s);
    {
        QFile file(image);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // More than the socket buffers of both ends hold once the server stops reading.
        QVERIFY(file.resize(qint64(48) << 20));
    }

    TFormMain window(NetWindowServices(500));
    QStringList errors;
    TUpgradeFormServices services;
    services.CreateCommand = [] {
        auto *command = new TLocatorThread();
        command->SetSendWait(500);
        command->SetStallTimeout(StallMs);
        return command;
    };
    services.RunProcess = [](const QString &, const QStringList &) {
        return std::optional<QString>();
    };
    services.ShowError = [&errors](const QString &text) { errors.append(text); };
    auto *form = new TUpgradeForm(std::move(services), &window);
    window.SetUpgradeDialog([form](const TInfo &device) { return form->Execute(device); });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F5);
    QTRY_VERIFY_WITH_TIMEOUT(!window.IsBusy(), 9000);
    QCOMPARE(window.Devices().size(), 1);
    ClickDeviceRow(window, 0);

    QElapsedTimer running;
    QTimer::singleShot(0, form, [&] {
        form->findChild<TFileNameEdit *>(u"UpgradeFile"_s)->SetFileName(image);
        QTest::mouseClick(form->findChild<QPushButton *>(u"UpgradeBtn"_s), Qt::LeftButton);
        running.start();
        if (!form->IsRunning())
            form->reject();
    });
    QTest::keyClick(&window, Qt::Key_F9);

    QVERIFY(running.isValid());
    QVERIFY(!form->isVisible());
    QVERIFY(!form->IsRunning());
    QCOMPARE(errors, QStringList{u"Connection Error: Timed out: the FTP server at %1 made no "
                                 u"progress for 2 s (after STOR)"_s.arg(FtpDevice)});
    QVERIFY2(running.elapsed() < 20000, qPrintable(QString::number(running.elapsed())));
}

QTEST_MAIN(TestUpgradeFtpNet)
#include "test_upgradeftpnet.moc"
