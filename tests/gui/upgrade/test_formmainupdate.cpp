// The main window's Update action: the upgrade dialog for the selected device, or "Upgrade
// devices" for several, then a fresh scan when the dialog says so; nothing while the window's
// own command runs.
#include "../mainwindow/formmainharness.h"

#include "core/site/sitefile.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
constexpr quint32 TypeTftp = 0x08050200;
}

class TestFormMainUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void update_data();
    void update();
    void nothingWhileBusy();
    void severalSelected_data();
    void severalSelected();

private:
    QTemporaryDir m_settingsDir;
};

void TestFormMainUpdate::initTestCase()
{
    QVERIFY(m_settingsDir.isValid());
    SandboxUserSettings(m_settingsDir);
}

void TestFormMainUpdate::update_data()
{
    QTest::addColumn<bool>("upgradeStarted");
    QTest::newRow("ok_started_rescans") << true;
    QTest::newRow("ok_not_started_keeps_list") << false;
}

void TestFormMainUpdate::update()
{
    QFETCH(bool, upgradeStarted);
    TFormMainHarness h;
    QStringList shown;
    h.Window->SetUpgradeDialog([&](const TInfo &device) {
        // The list is whole while the dialog is open.
        shown.append(device.IPAddress + u' ' + QString::number(h.Window->Devices().size()));
        return upgradeStarted;
    });
    QVERIFY(h.Show());
    TAnswerList answers;
    answers.push_back(MakeAnswer(u"10.77.9.1"_s, TypeTftp));
    answers.push_back(MakeAnswer(u"10.77.9.2"_s, TypeTftp));
    h.Scan(answers);
    h.ClickRow(1);
    QVERIFY(h.Action("ActionUpdate")->isEnabled());

    const qsizetype before = h.Commands.Created();
    QTest::keyClick(h.Window.get(), Qt::Key_F9);
    QCOMPARE(shown, QStringList{u"10.77.9.2 2"_s});
    if (!upgradeStarted) {
        QCOMPARE(h.Commands.Created(), before);
        QVERIFY(!h.Window->IsBusy());
        QCOMPARE(h.Window->Devices().size(), 2);
        return;
    }
    // A scan runs, and the grid was emptied for it.
    QCOMPARE(h.Commands.Created(), before + 1);
    TFakeLocatorCommand *rescan = h.Commands.Last();
    QVERIFY(rescan);
    QCOMPARE(rescan->Prepared, TFakeLocatorCommand::Kind::Scan);
    QCOMPARE(rescan->Starts, 1);
    QVERIFY(h.Window->IsBusy());
    QCOMPARE(h.Window->Devices().size(), 0);
    QCOMPARE(h.Grid()->model()->rowCount(), 1);
    rescan->Deliver(answers);
    rescan->Finish();
    QCOMPARE(h.Window->Devices().size(), 2);
}

void TestFormMainUpdate::nothingWhileBusy()
{
    TFormMainHarness h;
    int shown = 0;
    h.Window->SetUpgradeDialog([&](const TInfo &) {
        ++shown;
        return false;
    });
    h.Window->SetConfigDialog([](TInfo &) { return 1; });
    QVERIFY(h.Show());
    TAnswerList answers;
    answers.push_back(MakeAnswer(u"10.77.9.1"_s, TypeTftp));
    h.Scan(answers);
    h.ClickRow(0);

    // Busy with a command that keeps the list and the selection, so only the guard can refuse.
    QTest::keyClick(h.Window.get(), Qt::Key_F7);
    TFakeLocatorCommand *config = h.Commands.Last();
    QVERIFY(config);
    QVERIFY(h.Window->IsBusy());
    QCOMPARE(h.Window->Selected(), 0);
    QTest::keyClick(h.Window.get(), Qt::Key_F9);
    // A disabled action ignores trigger(): the signal is sent directly, as a shortcut or menu
    // that missed the busy state would.
    QAction *update = h.Action("ActionUpdate");
    Q_EMIT update->triggered(false);
    QCOMPARE(shown, 0);

    config->Finish();
    QVERIFY(!h.Window->IsBusy());
    Q_EMIT update->triggered(false);
    QCOMPARE(shown, 1);
}

void TestFormMainUpdate::severalSelected_data()
{
    // Rows clicked in turn, each after the first with Ctrl; rows 0 to 2 answered, row 3 is a
    // remembered device that did not.
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<bool>("runStarted");
    QTest::addColumn<QString>("single");
    QTest::addColumn<QStringList>("several");
    QTest::newRow("ok_one_opens_the_dialog_for_one")
        << QList<int>{1} << false << u"10.77.9.2"_s << QStringList{};
    QTest::newRow("ok_two_open_upgrade_devices_in_grid_order")
        << QList<int>{2, 0} << true << QString() << QStringList{u"10.77.9.1"_s, u"10.77.9.3"_s};
    QTest::newRow("ok_no_run_no_scan")
        << QList<int>{0, 1} << false << QString() << QStringList{u"10.77.9.1"_s, u"10.77.9.2"_s};
    QTest::newRow("ok_greyed_row_left_out")
        << QList<int>{0, 3, 2} << true << QString() << QStringList{u"10.77.9.1"_s, u"10.77.9.3"_s};
    QTest::newRow("ok_greyed_row_left_out_leaves_one")
        << QList<int>{3, 1} << false << u"10.77.9.2"_s << QStringList{};
}

void TestFormMainUpdate::severalSelected()
{
    QFETCH(QList<int>, clicks);
    QFETCH(bool, runStarted);
    QFETCH(QString, single);
    QFETCH(QStringList, several);

    QTemporaryDir dir;
    const QString sitePath = dir.filePath(u"site.json"_s);
    TSite site;
    TSiteDevice gone;
    gone.MAC = 0x9;
    gone.IP = u"10.77.9.9"_s;
    gone.Name = u"gone"_s;
    gone.TypeCode = TypeTftp;
    gone.FirstSeen = gone.LastSeen = QDateTime(QDate(2026, 12, 14), QTime(8, 0));
    site.Insert(gone);
    QCOMPARE(SaveSiteFile(sitePath, site), std::nullopt);

    TFormMainHarness h;
    QStringList singleShown;
    QList<QStringList> severalShown;
    h.Window->SetUpgradeDialog([&](const TInfo &device) {
        singleShown.append(device.IPAddress);
        return false;
    });
    h.Window->SetUpgradeDevicesDialog([&](const QList<TInfo> &devices) {
        QStringList ips;
        for (const TInfo &device : devices)
            ips.append(device.IPAddress);
        severalShown.append(ips);
        return runStarted;
    });
    QVERIFY(h.Show());
    h.Window->OpenSite(sitePath);
    TAnswerList answers;
    for (int i = 1; i <= 3; ++i)
        answers.push_back(
            MakeAnswer(u"10.77.9.%1"_s.arg(i), TypeTftp, u"box %1"_s.arg(i), quint64(i)));
    h.Scan(answers);
    QCOMPARE(h.Grid()->model()->rowCount(), 4);

    QTableView *grid = h.Grid();
    h.ClickRow(clicks.first());
    for (int row : clicks.mid(1))
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          grid->visualRect(grid->model()->index(row, 0)).center());
    QVERIFY(h.Action("ActionUpdate")->isEnabled());

    const qsizetype before = h.Commands.Created();
    QTest::keyClick(h.Window.get(), Qt::Key_F9);
    QCOMPARE(singleShown, single.isEmpty() ? QStringList() : QStringList{single});
    QCOMPARE(severalShown, several.isEmpty() ? QList<QStringList>() : QList<QStringList>{several});
    // After a run the window scans again, as after the dialog for one device.
    QCOMPARE(h.Commands.Created(), before + (runStarted ? 1 : 0));
    if (runStarted) {
        QCOMPARE(h.Commands.Last()->Prepared, TFakeLocatorCommand::Kind::Scan);
        QVERIFY(h.Window->IsBusy());
    }
    QVERIFY(h.Errors.isEmpty());
}

QTEST_MAIN(TestFormMainUpdate)
#include "test_formmainupdate.moc"
