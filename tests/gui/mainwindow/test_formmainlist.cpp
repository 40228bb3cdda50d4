// The main window's device list: sorting by a column title, the tool bar filter, the actions
// on the highlighted device whatever the order and filter, Save List As and the scan summary in
// the status bar.
#include "formmainharness.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 TypeClass3 = 0x04030200;

// Found in this order; their texts sort differently from their values.
TAnswerList fourDevices()
{
    TAnswerList answers;
    answers.push_back(MakeAnswer(u"10.77.0.100"_s, TypeClass3, u"front door"_s, 0x0000000000F0));
    answers.push_back(MakeAnswer(u"9.1.1.1"_s, TypeClass3, u"=1+1"_s, 0x000000000100));
    answers.push_back(MakeAnswer(u"10.77.0.9"_s, TypeClass3, u"Back yard"_s, 0x00000000000F));
    answers.push_back(MakeAnswer(u"10.77.0.10"_s, TypeClass3, u"attic"_s, 0x001122AABBCC));
    for (const auto &answer : answers)
        answer->LocalIP = u"10.77.0.1"_s;
    return answers;
}

QStringList columnTexts(const QTableView *grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        texts << grid->model()->index(row, column).data().toString();
    return texts;
}

void clickTitle(QTableView *grid, int column)
{
    QHeaderView *titles = grid->horizontalHeader();
    const QPoint at(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2,
                    titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
}

QLineEdit *filterEdit(const TFormMainHarness &h)
{
    return h.Window->findChild<QLineEdit *>(u"FilterEdit"_s);
}

QString statusText(const TFormMainHarness &h)
{
    return h.Window->findChild<QLabel *>(u"ScanSummary"_s)->text();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFormMainList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sortByTitle_data();
    void sortByTitle();
    void filter();
    void actionsFollowTheHighlight();
    void saveList_data();
    void saveList();
    void saveListErrors();
    void statusBar_data();
    void statusBar();

private:
    QTemporaryDir m_settingsDir;
};

void TestFormMainList::initTestCase()
{
    SandboxUserSettings(m_settingsDir);
}

void TestFormMainList::sortByTitle_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending");

    QTest::newRow("ip_as_number") << 2
                                  << QStringList{u"9.1.1.1"_s, u"10.77.0.9"_s, u"10.77.0.10"_s,
                                                 u"10.77.0.100"_s};
    QTest::newRow("mac_by_value") << 3
                                  << QStringList{u"00.00.00.00.00.0F"_s, u"00.00.00.00.00.F0"_s,
                                                 u"00.00.00.00.01.00"_s, u"00.11.22.AA.BB.CC"_s};
    QTest::newRow("name_any_case")
        << 0 << QStringList{u"=1+1"_s, u"attic"_s, u"Back yard"_s, u"front door"_s};
}

void TestFormMainList::sortByTitle()
{
    QFETCH(int, column);
    QFETCH(QStringList, ascending);

    TFormMainHarness h;
    QVERIFY(h.Show());
    h.Scan(fourDevices());
    QTableView *grid = h.Grid();
    // Until a title is clicked the rows keep the order the devices answered in.
    QCOMPARE(columnTexts(grid, 2),
             (QStringList{u"10.77.0.100"_s, u"9.1.1.1"_s, u"10.77.0.9"_s, u"10.77.0.10"_s}));

    clickTitle(grid, column);
    QCOMPARE(columnTexts(grid, column), ascending);
    clickTitle(grid, column);
    std::reverse(ascending.begin(), ascending.end());
    QCOMPARE(columnTexts(grid, column), ascending);
    clickTitle(grid, column);
    QCOMPARE(columnTexts(grid, 2),
             (QStringList{u"10.77.0.100"_s, u"9.1.1.1"_s, u"10.77.0.9"_s, u"10.77.0.10"_s}));
}

void TestFormMainList::filter()
{
    TFormMainHarness h;
    QVERIFY(h.Show());
    h.Scan(fourDevices());
    QTableView *grid = h.Grid();
    QLineEdit *edit = filterEdit(h);
    QVERIFY(edit);

    // Any shown text matches, in any case: a name, an IP address, a MAC address.
    QTest::keyClicks(edit, u"DOOR"_s);
    QCOMPARE(columnTexts(grid, 0), QStringList{u"front door"_s});
    edit->setText(u"0.77.0.1"_s);
    QCOMPARE(columnTexts(grid, 2), (QStringList{u"10.77.0.100"_s, u"10.77.0.10"_s}));
    edit->setText(u"aa.bb"_s);
    QCOMPARE(columnTexts(grid, 0), QStringList{u"attic"_s});

    // Nothing matches: no row, and no device to act on.
    edit->setText(u"nowhere"_s);
    QCOMPARE(grid->model()->rowCount(), 0);
    QCOMPARE(h.Window->Selected(), -1);
    QVERIFY(!h.Action("ActionConfig")->isEnabled());
    QVERIFY(h.Action("ActionScan")->isEnabled());

    // Cleared, every device is back and the first row is current.
    edit->clear();
    QCOMPARE(grid->model()->rowCount(), 4);
    QCOMPARE(grid->currentIndex().row(), 0);
    QCOMPARE(h.Window->Selected(), 0);
    QVERIFY(h.Action("ActionConfig")->isEnabled());

    // A filter left in place does not hide the blank row of an empty grid, nor devices that
    // match it as they arrive.
    edit->setText(u"attic"_s);
    TFakeLocatorCommand *scan = h.StartScan();
    QVERIFY(scan);
    QCOMPARE(grid->model()->rowCount(), 1);
    scan->Deliver(fourDevices());
    scan->Finish();
    QCOMPARE(columnTexts(grid, 0), QStringList{u"attic"_s});
    QCOMPARE(h.Window->Selected(), 3);
}

void TestFormMainList::actionsFollowTheHighlight()
{
    TFormMainHarness h;
    QStringList configured;
    h.Window->SetConfigDialog([&](TInfo &entry) {
        configured << entry.IPAddress;
        return 2;
    });
    QVERIFY(h.Show());
    h.Scan(fourDevices());
    QTableView *grid = h.Grid();

    // Sorted by IP address, highest first: the first row is the first device found.
    clickTitle(grid, 2);
    clickTitle(grid, 2);
    h.ClickRow(0);
    QCOMPARE(h.Window->Selected(), 0);
    h.ClickRow(3);
    QCOMPARE(h.Window->Selected(), 1);
    QVERIFY(h.Action("ActionConfig")->isEnabled());
    h.Action("ActionConfig")->trigger();

    // Re-sorting keeps the highlight on its device, wherever its row goes.
    clickTitle(grid, 0);
    QCOMPARE(grid->currentIndex().data().toString(), u"=1+1"_s);
    QCOMPARE(h.Window->Selected(), 1);
    h.Action("ActionConfig")->trigger();

    // Filtered to one device: its row is the only one and the action is for it.
    filterEdit(h)->setText(u"yard"_s);
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->currentIndex().row(), 0);
    QCOMPARE(h.Window->Selected(), 2);
    h.Action("ActionConfig")->trigger();

    QCOMPARE(configured, (QStringList{u"9.1.1.1"_s, u"9.1.1.1"_s, u"10.77.0.9"_s}));
}

void TestFormMainList::saveList_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("ok_csv") << u"list.csv"_s;
    QTest::newRow("ok_json") << u"list.JSON"_s;
}

void TestFormMainList::saveList()
{
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);

    TFormMainHarness h;
    int asked = 0;
    h.Window->SetSaveListDialog([&] {
        ++asked;
        return path;
    });
    QVERIFY(h.Show());
    TFakeLocatorCommand *scan = h.StartScan();
    QVERIFY(scan);
    scan->Deliver(fourDevices());
    TCommandOutcome outcome;
    outcome.Counts.Received = 4;
    outcome.SentFrom = {{u"10.77.0.1"_s, u"veth-pc"_s}};
    scan->Finish(outcome);
    // The order and filter of the grid are the view's; the file holds the whole list.
    clickTitle(h.Grid(), 0);
    filterEdit(h)->setText(u"attic"_s);

    QTest::keySequence(h.Window.get(), QKeySequence(u"Ctrl+S"_s));
    QCOMPARE(asked, 1);
    QCOMPARE(h.Errors, QStringList());
    const QByteArray content = readAll(path);
    if (fileName.endsWith(u".csv"_s)) {
        const QList<QByteArray> lines = content.split('\n');
        QCOMPARE(lines.size(), 6);
        QVERIFY(lines[0].startsWith("name,typeName,typeCode,ip,mac,"));
        QVERIFY(lines[1].startsWith("front door,,0x04030200,10.77.0.100,00:00:00:00:00:F0,"));
        QVERIFY(lines[2].startsWith("'=1+1,,0x04030200,9.1.1.1,"));
        QVERIFY(lines[1].endsWith(",10.77.0.1,veth-pc\r"));
        QCOMPARE(lines[5], QByteArray());
    } else {
        const QJsonObject list = QJsonDocument::fromJson(content).object();
        const QJsonArray devices = list[u"devices"_s].toArray();
        QCOMPARE(devices.size(), 4);
        QCOMPARE(devices[1].toObject()[u"name"_s].toString(), u"=1+1"_s);
        QCOMPARE(devices[3].toObject()[u"mac"_s].toString(), u"00:11:22:AA:BB:CC"_s);
        QCOMPARE(devices[0].toObject()[u"interface"_s].toString(), u"veth-pc"_s);
        QCOMPARE(list[u"summary"_s].toObject()[u"devices"_s].toInt(), 4);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{fileName});
}

void TestFormMainList::saveListErrors()
{
    QTemporaryDir dir;
    TFormMainHarness h;
    QString path;
    h.Window->SetSaveListDialog([&] { return path; });
    QVERIFY(h.Show());
    h.Scan(fourDevices());

    // Cancelled: nothing happens.
    h.Action("ActionSaveList")->trigger();
    QCOMPARE(h.Errors, QStringList());

    // A folder that does not exist and a name of no known format: an error box naming the
    // file each, and no file left behind.
    path = dir.filePath(u"missing/list.csv"_s);
    h.Action("ActionSaveList")->trigger();
    path = dir.filePath(u"list.txt"_s);
    h.Action("ActionSaveList")->trigger();
    QCOMPARE(h.Errors.size(), 2);
    QVERIFY2(h.Errors[0].contains(QDir::toNativeSeparators(dir.filePath(u"missing/list.csv"_s))),
             qPrintable(h.Errors[0]));
    QVERIFY2(h.Errors[1].contains(u"list.txt"_s), qPrintable(h.Errors[1]));
    QVERIFY(QDir(dir.path()).isEmpty());

    // A disk that fills up while the list is written (a file size limit gives the same error
    // as a full disk, without one): an error box that says why, the old file as it was.
    path = dir.filePath(u"list.csv"_s);
    const QByteArray before = "name\r\nthe old list\r\n";
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(before) == before.size());
    }
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = rlim_t(before.size());
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    h.Action("ActionSaveList")->trigger();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(h.Errors.size(), 3);
    QVERIFY2(h.Errors[2].startsWith(u"The list was not saved to \""_s +
                                    QDir::toNativeSeparators(path) + u"\": "_s) &&
                 h.Errors[2].size() > path.size() + 32,
             qPrintable(h.Errors[2]));
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"list.csv"_s});
    QVERIFY(QFile::remove(path));

    // Not while a command runs.
    TFakeLocatorCommand *scan = h.StartScan();
    QVERIFY(scan);
    QVERIFY(!h.Action("ActionSaveList")->isEnabled());
    scan->Finish();
    QVERIFY(h.Action("ActionSaveList")->isEnabled());
}

void TestFormMainList::statusBar_data()
{
    QTest::addColumn<int>("devices");
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("korvane");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("text");

    QTest::newRow("ok_devices_and_other_edition")
        << 2 << qint64(4) << qint64(2) << false
        << u"2 devices; 2 answers of the Korvane edition ignored; sent from eth0 10.0.0.5, "
           "wlan0 192.168.1.3"_s;
    QTest::newRow("ok_nothing_answered")
        << 0 << qint64(0) << qint64(0) << false
        << u"No device answered; sent from eth0 10.0.0.5, wlan0 192.168.1.3. The firewall must "
           "let UDP port 52389 in and out."_s;
    QTest::newRow("error_scan_failed") << 0 << qint64(0) << qint64(0) << true << QString();
}

void TestFormMainList::statusBar()
{
    QFETCH(int, devices);
    QFETCH(qint64, received);
    QFETCH(qint64, korvane);
    QFETCH(bool, failed);
    QFETCH(QString, text);

    TFormMainHarness h;
    QVERIFY(h.Show());
    h.Scan(fourDevices());
    QVERIFY(statusText(h).startsWith(u"No device answered"_s));

    // A running scan shows no summary of the one before.
    TFakeLocatorCommand *scan = h.StartScan();
    QVERIFY(scan);
    QCOMPARE(statusText(h), QString());
    TAnswerList answers = fourDevices();
    answers.resize(devices);
    scan->Deliver(answers);
    TCommandOutcome outcome;
    outcome.Counts.Received = received;
    if (korvane)
        outcome.Counts.OtherFamily = {{0x1525, korvane}};
    outcome.SentFrom = {{u"10.0.0.5"_s, u"eth0"_s}, {u"192.168.1.3"_s, u"wlan0"_s}};
    if (failed) {
        outcome.Error = TDisplayError{-1, u"The socket could not be opened."_s};
        outcome.Message = outcome.Error->Text;
    }
    scan->Finish(outcome);
    QCOMPARE(statusText(h), text);
    QCOMPARE(h.Errors.size(), failed ? 1 : 0);

    // Commands other than a scan leave the summary as it is.
    if (devices > 0) {
        h.ClickRow(0);
        h.Window->SetConfigDialog([](TInfo &) { return 1; });
        h.Action("ActionConfig")->trigger();
        QVERIFY(h.Commands.Last());
        h.Commands.Last()->Finish();
        QCOMPARE(statusText(h), text);
    }
}

QTEST_MAIN(TestFormMainList)
#include "test_formmainlist.moc"
