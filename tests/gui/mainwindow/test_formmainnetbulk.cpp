// Twenty devices unpacked on one factory address, given their own addresses from the window in
// one Apply of "Configure devices", with the real worker and simulator. Runs only inside the
// test network of scripts/testnet.sh (data/factory.json).
#include "formmainharness.h"
#include "netwindow.h"

#include "core/config/bulkreport.h"
#include "gui/config/configuredevicesform.h"
#include "gui/mainwindow/devicetablemodel.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

class TestFormMainNetBulk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void twentyDevicesOneApply();

private:
    QTemporaryDir m_settingsDir;
};

void TestFormMainNetBulk::initTestCase()
{
    if (!InsideTestNetwork())
        QSKIP("needs the test network of scripts/testnet.sh");
    QVERIFY(m_settingsDir.isValid());
    SandboxUserSettings(m_settingsDir);
}

void TestFormMainNetBulk::twentyDevicesOneApply()
{
    // The real pacing of the locator commands: the time taken is the figure a user waits for.
    const TFormMainServices services = NetWindowServices();
    TFormMain window(services);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F5);
    QTRY_VERIFY_WITH_TIMEOUT(!window.IsBusy(), 9000);
    QCOMPARE(window.Devices().size(), 21);

    // All twenty on the factory address are listed and marked; they are highlighted together.
    auto *grid = window.findChild<QTableView *>(u"StringGrid"_s);
    QItemSelection factory;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        const QModelIndex index = grid->model()->index(row, 0);
        if (index.data(TDeviceTableModel::ConflictRole).toBool())
            factory.select(index, index);
    }
    QCOMPARE(factory.size(), 20);
    grid->selectionModel()->setCurrentIndex(factory.first().topLeft(),
                                            QItemSelectionModel::NoUpdate);
    grid->selectionModel()->select(factory,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(window.SelectedDevices().size(), 20);

    qint64 applyMs = -1;
    QString outcome;
    window.SetConfigureDevicesDialog([&](const QList<TInfo> &selected, const QList<TInfo> &listed) {
        TConfigureDevicesServices formServices;
        formServices.CreateCommand = services.CreateCommand;
        formServices.ShowError = services.ShowError;
        TConfigureDevicesForm form(formServices, &window);
        form.SetDevices(selected, listed);
        form.findChild<QCheckBox *>(u"FirstIPUnchanged"_s)->click();
        auto *firstIP = form.findChild<QLineEdit *>(u"FirstIPEdit"_s);
        // From .2 the last device would get .21, which another device answers from.
        firstIP->setText(u"10.77.20.2"_s);
        if (form.Apply()) {
            outcome = u"a colliding plan was applied"_s;
            return false;
        }
        firstIP->setText(u"10.77.20.1"_s);
        QSignalSpy finished(&form, &TConfigureDevicesForm::ApplyFinished);
        QElapsedTimer clock;
        clock.start();
        if (!form.Apply()) {
            outcome = form.StatusText();
            return false;
        }
        if (!finished.wait(90000)) {
            outcome = u"Apply did not end"_s;
            return false;
        }
        applyMs = clock.elapsed();
        QStringList outcomes;
        for (const TBulkRow &row : form.Rows())
            outcomes << BulkOutcomeText(row.Outcome);
        outcome = outcomes.join(u',');
        return form.Applied();
    });
    QTest::keyClick(&window, Qt::Key_F7);
    QStringList applied;
    for (int n = 0; n < 20; ++n)
        applied << u"Applied"_s;
    QCOMPARE(outcome, applied.join(u','));
    qInfo("20 devices on one factory address, one Apply from the window: %.1f s",
          double(applyMs) / 1000.0);

    // The window scans again: every device on its own address, none in conflict.
    QVERIFY(window.IsBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!window.IsBusy(), 9000);
    QStringList addresses;
    for (const TInfo &device : window.Devices().Devices())
        addresses << device.IPAddress;
    addresses.sort();
    QStringList expected;
    for (int n = 1; n <= 21; ++n)
        expected << u"10.77.20.%1"_s.arg(n);
    expected.sort();
    QCOMPARE(addresses, expected);
    QCOMPARE(window.Devices().DevicesInConflict(), 0);
}

QTEST_MAIN(TestFormMainNetBulk)
#include "test_formmainnetbulk.moc"
