// "Upgrade devices" in the real window with the real commands, against a mixed fleet of
// simulated devices with real TFTP and FTP servers that restart after their upload: each row
// ends in its own outcome, and the window scans again once the dialog closes. Runs only inside
// the test network of scripts/testnet.sh (data/fleet.json).
#include "../mainwindow/formmainharness.h"
#include "../mainwindow/netwindow.h"

#include "gui/upgrade/fleettablemodel.h"
#include "gui/upgrade/upgradedevicesform.h"
#include "gui/widgets/filenameedit.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// How long a device may stay silent after its upload; the simulated ones restart in a second.
constexpr int RestartWaitMs = 8000;

} // namespace

class TestUpgradeDevicesNet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void mixedFleetFromTheWindow();

private:
    QTemporaryDir m_dir;
};

void TestUpgradeDevicesNet::initTestCase()
{
    if (!InsideTestNetwork())
        QSKIP("needs the test network of scripts/testnet.sh");
    QVERIFY(m_dir.isValid());
    SandboxUserSettings(m_dir);
}

void TestUpgradeDevicesNet::mixedFleetFromTheWindow()
{
    // Both the TFTP and the FTP devices take it; the archive device does not.
    const QString firmware = m_dir.filePath(u"fleet.image.bin"_s);
    {
        QFile file(firmware);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArray(256 * 1024, 'f')) == 256 * 1024);
    }

    TFormMainServices services = NetWindowServices(500);
    services.Fleet.SendWait = 500;
    services.Fleet.FinishWait = 1500;
    services.Fleet.RestartWaitMs = RestartWaitMs;
    services.Fleet.ScanGapMs = 500;
    TFormMain window(services);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F5);
    QTRY_VERIFY_WITH_TIMEOUT(!window.IsBusy(), 9000);
    QCOMPARE(window.Devices().size(), 6);

    auto *grid = window.findChild<QTableView *>(u"StringGrid"_s);
    ClickDeviceRow(window, 0);
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(window.SelectedDevices().size(), 6);

    // Inside the dialog, once it is open: the file, Start, and the rows once the run ended.
    QMap<QString, QString> outcomes; // name -> "state | note"
    QString problem = u"Update showed no dialog"_s;
    QTimer::singleShot(0, &window, [&] {
        auto *form = window.findChild<TUpgradeDevicesForm *>();
        if (!form)
            return;
        problem.clear();
        QSignalSpy ended(form, &TUpgradeDevicesForm::RunEnded);
        form->findChild<TFileNameEdit *>(u"UpgradeFile"_s)->SetFileName(firmware);
        QTest::mouseClick(form->findChild<QPushButton *>(u"StartButton"_s), Qt::LeftButton);
        if (!form->IsRunning()) {
            problem = u"the run did not start: "_s + form->StatusText();
            form->reject();
            return;
        }
        // No closing while it runs.
        form->reject();
        if (!form->isVisible())
            problem = u"the dialog closed while the run was under way"_s;
        if (!ended.wait(60000))
            problem = u"the run did not end: "_s + form->StatusText();
        const QAbstractItemModel *rows = form->findChild<QTableView *>(u"DevicesTable"_s)->model();
        for (int row = 0; row < rows->rowCount(); ++row) {
            const auto cell = [&](int column) {
                return rows->index(row, column).data().toString();
            };
            outcomes.insert(cell(TFleetTableModel::ColumnName),
                            cell(TFleetTableModel::ColumnState) + u" | "_s +
                                cell(TFleetTableModel::ColumnNote));
        }
        form->reject();
    });
    QTest::keyClick(&window, Qt::Key_F9);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    const QString all = QStringList(outcomes.values()).join(u'\n');
    QCOMPARE(outcomes.size(), 6);
    const auto outcome = [&](const QString &name) { return outcomes.value(name); };
    QVERIFY2(outcome(u"fleet tftp"_s).startsWith(u"Verified | 1.0.0 -> 1.1.0"_s), qPrintable(all));
    QVERIFY2(outcome(u"fleet ftp moves"_s).startsWith(u"Verified | 4.0.2 -> 4.1.0"_s),
             qPrintable(all));
    QVERIFY2(outcome(u"fleet ftp moves"_s).contains(u"10.77.12.102"_s), qPrintable(all));
    QVERIFY2(outcome(u"fleet unchanged"_s).startsWith(u"Unchanged"_s), qPrintable(all));
    QVERIFY2(outcome(u"fleet gone"_s).startsWith(u"Not seen again"_s), qPrintable(all));
    QVERIFY2(outcome(u"fleet deaf"_s)
                 .startsWith(u"Failed | The device at 10.77.12.5 did not "
                             u"acknowledge"_s),
             qPrintable(all));
    QVERIFY2(outcome(u"fleet archive"_s).startsWith(u"Skipped | File must be *.zip or *.gz"_s),
             qPrintable(all));

    // The window scans again: the device that moved answers from its new address.
    QVERIFY(window.IsBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!window.IsBusy(), 9000);
    QStringList addresses;
    for (const TInfo &device : window.Devices().Devices())
        addresses << device.IPAddress;
    QVERIFY2(addresses.contains(u"10.77.12.102"_s), qPrintable(addresses.join(u' ')));
    QVERIFY(!addresses.contains(u"10.77.12.4"_s));
}

QTEST_MAIN(TestUpgradeDevicesNet)
#include "test_upgradedevicesnet.moc"
