// The main window's Update action: the upgrade dialog for the selected device, then a fresh
// scan when the dialog says so; nothing while the window's own command runs.
#include "../mainwindow/formmainharness.h"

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

QTEST_MAIN(TestFormMainUpdate)
#include "test_formmainupdate.moc"
