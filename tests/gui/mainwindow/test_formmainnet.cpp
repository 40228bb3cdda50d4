// The main window with the real locator worker against simulated devices. Runs only inside the
// test network of scripts/testnet.sh, one test function per run.
#include "formmainharness.h"
#include "netwindow.h"

#include "core/site/sitefile.h"
#include "gui/mainwindow/devicetablemodel.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestFormMainNet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void scanListsDevices();
    void exitDuringScan();
    void exitDuringFlood();
    void siteShowsWhatChanged();

private:
    qint64 exitDuringTheScan();

    QTemporaryDir m_settingsDir;
    std::unique_ptr<TFormMain> m_window;
};

void TestFormMainNet::initTestCase()
{
    // A scan broadcasts on every address of the machine.
    if (!InsideTestNetwork())
        QSKIP("needs the test network of scripts/testnet.sh");
    QVERIFY(m_settingsDir.isValid());
    SandboxUserSettings(m_settingsDir);
}

void TestFormMainNet::init()
{
    m_window = std::make_unique<TFormMain>(NetWindowServices());
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestFormMainNet::cleanup()
{
    m_window.reset();
}

// Answers are handed over after each one-second wait, so the grid fills after the first second;
// after the fifth wait the command ends and the window is idle again.
void TestFormMainNet::scanListsDevices()
{
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(m_window.get(), Qt::Key_F5);
    QVERIFY(m_window->IsBusy());
    QCOMPARE(m_window->Devices().size(), 0);

    QTRY_COMPARE_WITH_TIMEOUT(m_window->Devices().size(), 4, 3000);
    const qint64 listedAfter = clock.elapsed();
    qInfo("listed after %lld ms", listedAfter);
    QVERIFY2(listedAfter >= 900, qPrintable(QString::number(listedAfter)));
    QVERIFY(m_window->IsBusy());
    QVERIFY(!m_window->findChild<QAction *>(u"ActionConfig"_s)->isEnabled());

    QTRY_VERIFY_WITH_TIMEOUT(!m_window->IsBusy(), 9000);
    const qint64 idleAfter = clock.elapsed();
    qInfo("idle after %lld ms", idleAfter);
    QVERIFY2(idleAfter >= 4500, qPrintable(QString::number(idleAfter)));

    QStringList addresses;
    for (const TInfo &device : m_window->Devices().Devices())
        addresses << device.IPAddress;
    addresses.sort();
    QCOMPARE(addresses,
             (QStringList{u"10.77.4.1"_s, u"10.77.4.2"_s, u"10.77.4.3"_s, u"10.77.4.4"_s}));
    const QAbstractItemModel *grid = m_window->findChild<QTableView *>(u"StringGrid"_s)->model();
    QCOMPARE(grid->rowCount(), 4);
    QVERIFY(m_window->findChild<QAction *>(u"ActionConfig"_s)->isEnabled());
    QVERIFY(m_window->findChild<QAction *>(u"ActionScan"_s)->isEnabled());
}

// Presses F5, then File > Exit once the first answers are in, while the worker waits for more;
// returns how long the event loop took to end (a guard ends it with status 1 after 10 s).
qint64 TestFormMainNet::exitDuringTheScan()
{
    QTest::keyClick(m_window.get(), Qt::Key_F5);
    if (!m_window->IsBusy())
        return -1;
    QAction *exit = m_window->findChild<QAction *>(u"MenuExit"_s);
    QTimer::singleShot(1500, m_window.get(), [exit] { exit->trigger(); });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    QElapsedTimer clock;
    clock.start();
    const int status = QCoreApplication::exec();
    qInfo("event loop ended after %lld ms with status %d", clock.elapsed(), status);
    return status == 0 ? clock.elapsed() : -1;
}

// File > Exit in the middle of a scan ends the event loop at once; the worker detaches itself,
// and the program ends without waiting for the scan or crashing.
void TestFormMainNet::exitDuringScan()
{
    const qint64 elapsed = exitDuringTheScan();
    QVERIFY(elapsed >= 0);
    QVERIFY(elapsed < 4000);
    QCOMPARE(m_window->Devices().size(), 4);
    QVERIFY(!m_window->isVisible());
}

// The same while 200 other hosts stream answers at the locator port (testnet.sh --device-side):
// the worker reads in batches and looks at the clock and at the exit between them, so Exit still
// returns at once and the devices that answered normally are listed.
void TestFormMainNet::exitDuringFlood()
{
    const qint64 elapsed = exitDuringTheScan();
    QVERIFY(elapsed >= 0);
    QVERIFY(elapsed < 4000);
    QStringList addresses;
    for (const TInfo &device : m_window->Devices().Devices())
        addresses << device.IPAddress;
    for (const QString &steady : {u"10.77.4.1"_s, u"10.77.4.2"_s, u"10.77.4.3"_s, u"10.77.4.4"_s})
        QVERIFY2(addresses.contains(steady), qPrintable(steady));
}

// A site saved on an earlier visit: one of its devices is gone, one has moved, and one device
// of the network was never seen. After a scan the grid shows all of them, marked, and the site
// file holds this visit.
void TestFormMainNet::siteShowsWhatChanged()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"site.json"_s);
    const QDateTime earlier(QDate(2026, 12, 1), QTime(9, 30));
    const auto remembered = [&](quint64 mac, const QString &ip, const QString &name) {
        TSiteDevice device;
        device.MAC = mac;
        device.IP = ip;
        device.Name = name;
        device.FirstSeen = device.LastSeen = earlier;
        return device;
    };
    TSite site;
    site.Insert(remembered(0x0050C2440002, u"10.77.4.20"_s, u"window serial"_s));
    site.Insert(remembered(0x0050C2440003, u"10.77.4.3"_s, u"window io box"_s));
    site.Insert(remembered(0x0050C2440004, u"10.77.4.4"_s, u"window router"_s));
    site.Insert(remembered(0x0050C24400FF, u"10.77.4.99"_s, u"taken away"_s));
    QCOMPARE(SaveSiteFile(path, site), std::nullopt);

    m_window->OpenSite(path);
    QTest::keyClick(m_window.get(), Qt::Key_F5);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->IsBusy(), 9000);

    const QAbstractItemModel *grid = m_window->findChild<QTableView *>(u"StringGrid"_s)->model();
    QMap<QString, QString> states;
    for (int row = 0; row < grid->rowCount(); ++row)
        states.insert(grid->index(row, TDeviceTableModel::ColumnIP).data().toString(),
                      grid->index(row, TDeviceTableModel::ColumnState).data().toString());
    const QString notSeen = u"not seen since "_s + earlier.toString(u"yyyy-MM-dd HH:mm"_s);
    QCOMPARE(states,
             (QMap<QString, QString>{{u"10.77.4.1"_s, u"New"_s},
                                     {u"10.77.4.2"_s, u"Changed: 10.77.4.20 -> 10.77.4.2"_s},
                                     {u"10.77.4.3"_s, QString()},
                                     {u"10.77.4.4"_s, QString()},
                                     {u"10.77.4.99"_s, notSeen}}));

    const TSiteLoad saved = LoadSiteFile(path);
    QCOMPARE(saved.Error, std::nullopt);
    QCOMPARE(saved.Site.size(), 5);
    QCOMPARE(saved.Site.Find(0x0050C2440002)->IP, u"10.77.4.2"_s);
    QCOMPARE(saved.Site.Find(0x0050C2440002)->FirstSeen, earlier);
    QVERIFY(saved.Site.Find(0x0050C2440001)->LastSeen > earlier);
    QCOMPARE(saved.Site.Find(0x0050C24400FF)->LastSeen, earlier);
}

QTEST_MAIN(TestFormMainNet)
#include "test_formmainnet.moc"
