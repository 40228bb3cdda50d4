// The main window's site: remembered devices shown after a scan, greyed when they did not
// answer, new and changed ones marked, notes kept, lists read back, and View > Watch.
#include "formmainharness.h"

#include "core/devices/devicelistfile.h"
#include "core/settings/sitesettings.h"
#include "core/site/sitefile.h"
#include "gui/mainwindow/devicetablemodel.h"

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr quint32 TypeClass3 = 0x04030200;

TSiteDevice Remembered(quint64 mac, const QString &ip, const QString &name)
{
    TSiteDevice d;
    d.MAC = mac;
    d.IP = ip;
    d.Name = name;
    d.TypeCode = TypeClass3;
    d.FirstSeen = d.LastSeen = QDateTime(QDate(2026, 12, 14), QTime(8, 0));
    return d;
}

TAnswerList Answers(const QList<std::tuple<quint64, QString, QString>> &devices)
{
    TAnswerList answers;
    for (const auto &[mac, ip, name] : devices)
        answers.push_back(MakeAnswer(ip, TypeClass3, name, mac));
    return answers;
}

QString Cell(const TFormMainHarness &h, int row, int column)
{
    return h.Grid()->model()->index(row, column).data().toString();
}

// Row texts "name | state | note", in grid order.
QStringList Rows(const TFormMainHarness &h)
{
    QStringList rows;
    for (int row = 0; row < h.Grid()->model()->rowCount(); ++row)
        rows << Cell(h, row, TDeviceTableModel::ColumnName) + u" | "_s +
                    Cell(h, row, TDeviceTableModel::ColumnState) + u" | "_s +
                    Cell(h, row, TDeviceTableModel::ColumnNote);
    return rows;
}

QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFormMainSite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void withoutSiteTheGridIsTheScan();
    void scanShowsGoneNewAndMoved();
    void marksStayUntilCleared();
    void foreignSiteIsLeftAlone();
    void openListRemembersItsDevices();
    void watchReportsAppearedAndGoneOnce();
    void watchGoesOnAfterAFailedScan();
    void newSiteNamesTheWindow();
    void openRecentAndReopenLast();
    void forgetAsksFirst();
    void replaceKeepsWhatTheSiteCouldNotTakeYet();
    void replaceNeedsASiteFileToRecordIn();
    void watchWaitsWhileReplacing();
    void openingAnotherSiteKeepsWhatWasNotSaved();
    void closingAsksBeforeDroppingWhatWasNotSaved();

private:
    QTemporaryDir m_settingsDir;
};

void TestFormMainSite::initTestCase()
{
    QVERIFY(m_settingsDir.isValid());
    SandboxUserSettings(m_settingsDir);
}

void TestFormMainSite::withoutSiteTheGridIsTheScan()
{
    TFormMainHarness h;
    QVERIFY(h.Show());
    QVERIFY(h.Grid()->isColumnHidden(TDeviceTableModel::ColumnState));
    QVERIFY(h.Grid()->isColumnHidden(TDeviceTableModel::ColumnNote));
    h.Scan(Answers({{0x1, u"10.0.0.1"_s, u"a"_s}}));
    QCOMPARE(h.Grid()->model()->rowCount(), 1);
    QVERIFY(h.Errors.isEmpty());
}

// The second visit to a site: one device gone, one new, one moved to another address.
void TestFormMainSite::scanShowsGoneNewAndMoved()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"customer.json"_s);
    TSite site;
    site.Insert(Remembered(0x1, u"10.0.0.1"_s, u"gone box"_s));
    site.Insert(Remembered(0x2, u"10.0.0.5"_s, u"moved box"_s));
    site.Insert(Remembered(0x3, u"10.0.0.3"_s, u"same box"_s));
    site.SetNote(0x3, u"in the cellar"_s);
    QCOMPARE(SaveSiteFile(path, site), std::nullopt);

    TFormMainHarness h;
    QVERIFY(h.Show());
    h.Window->OpenSite(path);
    QVERIFY(!h.Grid()->isColumnHidden(TDeviceTableModel::ColumnNote));
    // Before any scan the remembered devices are there, none of them answered.
    QCOMPARE(h.Grid()->model()->rowCount(), 3);

    h.Scan(Answers({{0x2, u"10.0.0.9"_s, u"moved box"_s},
                    {0x4, u"10.0.0.4"_s, u"new box"_s},
                    {0x3, u"10.0.0.3"_s, u"same box"_s}}));
    QCOMPARE(Rows(h),
             (QStringList{
                 u"moved box | Changed: 10.0.0.5 -> 10.0.0.9 | "_s, u"new box | New | "_s,
                 u"same box |  | in the cellar"_s,
                 u"gone box | not seen since "_s +
                     QDateTime(QDate(2026, 12, 14), QTime(8, 0)).toString(u"yyyy-MM-dd HH:mm"_s) +
                     u" | "_s}));
    const QModelIndex gone = h.Grid()->model()->index(3, 0);
    QCOMPARE(gone.data(Qt::ForegroundRole).value<QColor>(),
             QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text));

    // The actions work only on devices that answered.
    h.ClickRow(3);
    QVERIFY(!h.Action("ActionConfig")->isEnabled());
    h.ClickRow(1);
    QVERIFY(h.Action("ActionConfig")->isEnabled());

    // A note typed into the grid is kept in the site file.
    QVERIFY(h.Grid()->model()->setData(h.Grid()->model()->index(1, TDeviceTableModel::ColumnNote),
                                       u"by the gate"_s));
    QVERIFY(!h.Grid()->model()->setData(h.Grid()->model()->index(1, TDeviceTableModel::ColumnName),
                                        u"renamed"_s));

    const TSiteLoad saved = LoadSiteFile(path);
    QCOMPARE(saved.Error, std::nullopt);
    QCOMPARE(saved.Site.size(), 4);
    QCOMPARE(saved.Site.Find(0x2)->IP, u"10.0.0.9"_s);
    QCOMPARE(saved.Site.Find(0x4)->Note, u"by the gate"_s);
    QCOMPARE(saved.Site.Find(0x1)->LastSeen, QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    QVERIFY(saved.Site.Find(0x4)->LastSeen.isValid());
    QVERIFY(h.Errors.isEmpty());
}

// The marks of a visit stay through further scans, and the watch's, until the user clears them;
// the status bar counts them since the site was opened.
void TestFormMainSite::marksStayUntilCleared()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"customer.json"_s);
    TSite site;
    site.Insert(Remembered(0x1, u"10.0.0.1"_s, u"gone box"_s));
    site.Insert(Remembered(0x2, u"10.0.0.5"_s, u"moved box"_s));
    site.Insert(Remembered(0x3, u"10.0.0.3"_s, u"same box"_s));
    QCOMPARE(SaveSiteFile(path, site), std::nullopt);

    TFormMainHarness h;
    QVERIFY(h.Show());
    h.Window->SetWatchInterval(20ms);
    h.Window->OpenSite(path);
    auto *count = h.Window->findChild<QLabel *>(u"MarksCount"_s);
    QVERIFY(count);
    QCOMPARE(count->text(), QString());
    const QStringList marked{u"moved box | Changed: 10.0.0.5 -> 10.0.0.9"_s, u"new box | New"_s,
                             u"same box | "_s};
    const auto states = [&h] {
        QStringList rows;
        for (int row = 0; row < 3; ++row)
            rows << Cell(h, row, TDeviceTableModel::ColumnName) + u" | "_s +
                        Cell(h, row, TDeviceTableModel::ColumnState);
        return rows;
    };
    for (int pass = 0; pass < 2; ++pass) {
        h.Scan(Answers({{0x2, u"10.0.0.9"_s, u"moved box"_s},
                        {0x4, u"10.0.0.4"_s, u"new box"_s},
                        {0x3, u"10.0.0.3"_s, u"same box"_s}}));
        QCOMPARE(states(), marked);
        QCOMPARE(count->text(), u"since opened: 1 new, 1 changed, 1 missing"_s);
    }

    // A watch tick does not wipe them either; what it finds is added.
    h.Action("ActionWatch")->trigger();
    h.Commands.Last()->Deliver(Answers({{0x2, u"10.0.0.9"_s, u"moved box"_s},
                                        {0x4, u"10.0.0.4"_s, u"new box"_s},
                                        {0x3, u"10.0.0.3"_s, u"same box"_s},
                                        {0x5, u"10.0.0.5"_s, u"newer box"_s}}));
    h.Commands.Last()->Finish();
    const qsizetype before = h.Commands.Created();
    QTRY_VERIFY_WITH_TIMEOUT(h.Commands.Created() > before, 2000);
    h.Commands.Last()->Deliver(Answers({{0x2, u"10.0.0.9"_s, u"moved box"_s},
                                        {0x4, u"10.0.0.4"_s, u"new box"_s},
                                        {0x3, u"10.0.0.3"_s, u"same box"_s},
                                        {0x5, u"10.0.0.5"_s, u"newer box"_s}}));
    h.Commands.Last()->Finish();
    h.Action("ActionWatch")->trigger();
    QCOMPARE(states(), marked);
    QCOMPARE(Cell(h, 3, TDeviceTableModel::ColumnState), u"New"_s);
    QCOMPARE(count->text(), u"since opened: 2 new, 1 changed, 1 missing"_s);

    // Cleared, the visit starts anew from the site as it is now.
    QVERIFY(h.Action("ActionClearMarks")->isEnabled());
    h.Action("ActionClearMarks")->trigger();
    for (int row = 0; row < 4; ++row)
        QCOMPARE(Cell(h, row, TDeviceTableModel::ColumnState), QString());
    QCOMPARE(count->text(), QString());
    h.Scan(Answers({{0x2, u"10.0.0.9"_s, u"moved box"_s}, {0x4, u"10.0.0.4"_s, u"new box"_s}}));
    QCOMPARE(Cell(h, 0, TDeviceTableModel::ColumnState), QString());
    QCOMPARE(Cell(h, 1, TDeviceTableModel::ColumnState), QString());
    QCOMPARE(count->text(), u"since opened: 0 new, 0 changed, 3 missing"_s);
    QVERIFY2(h.Errors.isEmpty(), qPrintable(h.Errors.join(u'\n')));
}

void TestFormMainSite::foreignSiteIsLeftAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"other.json"_s);
    const QByteArray foreign = R"({"devices": {"x": 1}})";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(foreign);
    }
    TFormMainHarness h;
    QVERIFY(h.Show());
    h.Window->OpenSite(path);
    QCOMPARE(h.Errors.size(), 1);
    QVERIFY2(h.Errors[0].contains(u"not a Marivolen site file"_s), qPrintable(h.Errors[0]));
    h.Scan(Answers({{0x1, u"10.0.0.1"_s, u"a"_s}}));
    QCOMPARE(Read(path), foreign);
    QCOMPARE(h.Errors.size(), 1);

    // Saved elsewhere, the session's devices are remembered after all.
    const QString elsewhere = dir.filePath(u"mine.json"_s);
    h.Window->SetSiteFileDialog([&](TSiteFileRequest request) {
        return request == TSiteFileRequest::SaveSite ? elsewhere : QString();
    });
    h.Action("ActionSaveSiteAs")->trigger();
    QCOMPARE(LoadSiteFile(elsewhere).Site.size(), 1);
}

void TestFormMainSite::openListRemembersItsDevices()
{
    QTemporaryDir dir;
    const QString list = dir.filePath(u"list.csv"_s);
    TInfo a;
    a.MAC = 0xA;
    a.IPAddress = u"10.0.0.10"_s;
    a.Options[OptionSlot::DeviceName] = TOptionValue::fromText(u"listed"_s);
    QCOMPARE(SaveDeviceList(list, {a}, std::nullopt), std::nullopt);
    const QString bad = dir.filePath(u"bad.json"_s);
    {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"devices\": [\n {\"mac\": \"00:00:00:00:00:0B\"},\n {\"mac\": \"B\"}\n]}");
    }

    TFormMainHarness h;
    QVERIFY(h.Show());
    QString chosen;
    h.Window->SetSiteFileDialog([&](TSiteFileRequest) { return chosen; });
    chosen = bad;
    h.Action("ActionOpenList")->trigger();
    QCOMPARE(h.Errors.size(), 1);
    QVERIFY2(h.Errors[0].contains(u"line 3: \"B\" is not a MAC address"_s),
             qPrintable(h.Errors[0]));
    QVERIFY(h.Window->Remembered().Site().isEmpty());

    chosen = list;
    h.Action("ActionOpenList")->trigger();
    QCOMPARE(h.Errors.size(), 1);
    QCOMPARE(Rows(h), QStringList{u"listed | not seen yet | "_s});
    h.ClickRow(0);
    QVERIFY(!h.Action("ActionConfig")->isEnabled());
}

// A scan, a pause, the next scan: a device that drops one answer is not gone; one that misses
// two scans is, once. A device that appears is announced.
void TestFormMainSite::watchReportsAppearedAndGoneOnce()
{
    TFormMainHarness h;
    QVERIFY(h.Show());
    h.Window->SetWatchInterval(20ms);
    auto *status = h.Window->findChild<QLabel *>(u"WatchStatus"_s);
    QVERIFY(status);

    const auto a = std::tuple<quint64, QString, QString>{0xA, u"10.0.0.10"_s, u"alpha"_s};
    const auto b = std::tuple<quint64, QString, QString>{0xB, u"10.0.0.11"_s, u"beta"_s};
    int goneSaid = 0;
    // Each watch scan is started by the window itself, after the pause.
    const auto watchScan = [&](const TAnswerList &answers) {
        const qsizetype before = h.Commands.Created();
        QTRY_VERIFY_WITH_TIMEOUT(h.Commands.Created() > before, 2000);
        TFakeLocatorCommand *scan = h.Commands.Last();
        QVERIFY(scan);
        QVERIFY(scan->Prepared == TFakeLocatorCommand::Kind::Scan);
        // Every action works in the pause, none while the watch scans.
        QVERIFY(h.Window->IsBusy());
        scan->Deliver(answers);
        scan->Finish();
        QVERIFY(!h.Window->IsBusy());
        if (status->text().contains(u"gone beta"_s))
            ++goneSaid;
    };

    h.Scan(Answers({a}));
    const qsizetype before = h.Commands.Created();
    h.Action("ActionWatch")->trigger();
    QVERIFY(h.Window->IsWatching());
    // Turning the watch on scans at once.
    QCOMPARE(h.Commands.Created(), before + 1);
    h.Commands.Last()->Deliver(Answers({a}));
    h.Commands.Last()->Finish();
    QVERIFY(h.Notifications.isEmpty());

    watchScan(Answers({a, b}));
    QCOMPARE(h.Notifications, QStringList{u"New device: beta 10.0.0.11"_s});
    QVERIFY2(status->text().contains(u"appeared beta 10.0.0.11"_s), qPrintable(status->text()));
    watchScan(Answers({a}));    // one lost answer
    watchScan(Answers({a, b})); // back
    watchScan(Answers({a}));    // unplugged: one miss
    QCOMPARE(goneSaid, 0);
    watchScan(Answers({a})); // two misses: gone
    QCOMPARE(goneSaid, 1);
    watchScan(Answers({a}));
    QCOMPARE(goneSaid, 1);
    // The tray tells of a device gone as well as of a new one, once each.
    QCOMPARE(h.Notifications,
             (QStringList{u"New device: beta 10.0.0.11"_s, u"Device gone: beta 10.0.0.11"_s}));

    h.Action("ActionWatch")->trigger();
    QVERIFY(!h.Window->IsWatching());
    const qsizetype stopped = h.Commands.Created();
    QTest::qWait(200);
    QCOMPARE(h.Commands.Created(), stopped);
}

// An adapter that drops for a moment fails one watch scan: the status bar says so, no error box
// stops the technician, no device is called gone for it, and the next scan goes on.
void TestFormMainSite::watchGoesOnAfterAFailedScan()
{
    TFormMainHarness h;
    QVERIFY(h.Show());
    h.Window->SetWatchInterval(20ms);
    auto *status = h.Window->findChild<QLabel *>(u"WatchStatus"_s);
    QVERIFY(status);
    const auto a = std::tuple<quint64, QString, QString>{0xA, u"10.0.0.10"_s, u"alpha"_s};
    const auto nextScan = [&h] {
        const qsizetype before = h.Commands.Created();
        QTRY_VERIFY_WITH_TIMEOUT(h.Commands.Created() > before, 2000);
    };

    h.Action("ActionWatch")->trigger();
    h.Commands.Last()->Deliver(Answers({a}));
    h.Commands.Last()->Finish();
    TCommandOutcome failed;
    failed.Error = TDisplayError{-1, u"the adapter is gone"_s};
    failed.Message = u"Connection Error: the adapter is gone"_s;
    for (int miss = 0; miss < 2; ++miss) {
        nextScan();
        h.Commands.Last()->Finish(failed);
        QVERIFY(h.Window->IsWatching());
        QVERIFY2(
            status->text().contains(u"the scan failed: Connection Error: the adapter is gone"_s),
            qPrintable(status->text()));
    }
    QVERIFY2(h.Errors.isEmpty(), qPrintable(h.Errors.join(u'\n')));
    nextScan();
    h.Commands.Last()->Deliver(Answers({a}));
    h.Commands.Last()->Finish();
    QVERIFY2(status->text().contains(u"no change"_s), qPrintable(status->text()));
    QVERIFY(h.Window->IsWatching());
    h.Action("ActionWatch")->trigger();
}

// File > New Site: the site is named, kept in the user's sites folder once a scan found
// something, and shown in the title; a name taken already is refused, not written over.
void TestFormMainSite::newSiteNamesTheWindow()
{
    const QString title = u"marivolen-test-new"_s;
    TFormMainHarness h(u"0"_s, title);
    QVERIFY(h.Show());
    QCOMPARE(h.Window->windowTitle(), title);
    QString name = u"ACME Hall"_s;
    h.Window->Site().SetNewSiteDialog([&name] { return TNewSiteChoice{name, {}}; });
    h.Action("ActionNewSite")->trigger();
    QCOMPARE(h.Window->windowTitle(), u"ACME Hall - "_s + title);
    const QString path = SitesFolder(title) + u"/ACME Hall.json"_s;
    QCOMPARE(h.Window->Remembered().Path(), path);
    QVERIFY(!h.Grid()->isColumnHidden(TDeviceTableModel::ColumnNote));

    h.Scan(Answers({{0xA, u"10.0.0.10"_s, u"alpha"_s}}));
    const TSiteLoad saved = LoadSiteFile(path);
    QCOMPARE(saved.Error, std::nullopt);
    QCOMPARE(saved.Site.size(), 1);
    QVERIFY(h.Errors.isEmpty());

    // The same name again would take the customer's file over.
    h.Action("ActionNewSite")->trigger();
    QCOMPARE(h.Errors.size(), 1);
    QVERIFY2(h.Errors[0].contains(u"already"_s), qPrintable(h.Errors[0]));
    QCOMPARE(h.Window->Remembered().Path(), path);
    QCOMPARE(LoadSiteFile(path).Site.size(), 1);

    // A name no file system takes as it is still names the site.
    name = u"Hall 2/3: east"_s;
    h.Action("ActionNewSite")->trigger();
    QCOMPARE(h.Window->Remembered().Path(), SitesFolder(title) + u"/Hall 2_3_ east.json"_s);
    QCOMPARE(h.Errors.size(), 1);
}

// The sites opened lately are offered again, newest first, and the window opens the last one at
// its next start; the first start opens the user's own site.
void TestFormMainSite::openRecentAndReopenLast()
{
    const QString title = u"marivolen-test-recent"_s;
    QTemporaryDir dir;
    const QString first = dir.filePath(u"first.json"_s);
    const QString second = dir.filePath(u"second.json"_s);
    {
        TFormMainHarness h(u"0"_s, title);
        QVERIFY(h.Show());
        h.Window->OpenLastSite();
        QCOMPARE(h.Window->Remembered().Path(), DefaultSitePath(title));
        QCOMPARE(h.Window->windowTitle(), title);
        h.Window->OpenSite(first);
        h.Window->OpenSite(second);
        auto *recent = h.Window->findChild<QMenu *>(u"MenuOpenRecent"_s);
        QVERIFY(recent);
        QStringList names;
        for (const QAction *action : recent->actions())
            names << action->text().remove(u'&');
        QCOMPARE(names, (QStringList{u"second"_s, u"first"_s, u"Own site"_s}));
        recent->actions().at(1)->trigger();
        QCOMPARE(h.Window->Remembered().Path(), first);
        QCOMPARE(h.Window->windowTitle(), u"first - "_s + title);
        QVERIFY(h.Errors.isEmpty());
    }
    TFormMainHarness again(u"0"_s, title);
    again.Window->OpenLastSite();
    QCOMPARE(again.Window->Remembered().Path(), first);
    QCOMPARE(again.Window->windowTitle(), u"first - "_s + title);
    QVERIFY(again.Errors.isEmpty());
}

// Delete on a remembered device that did not answer forgets it, once the user said yes; it is
// the only row Forget and Replace with... work on.
void TestFormMainSite::forgetAsksFirst()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"customer.json"_s);
    TSite site;
    site.Insert(Remembered(0x1, u"10.0.0.1"_s, u"gone box"_s));
    site.Insert(Remembered(0x2, u"10.0.0.2"_s, u"here box"_s));
    QCOMPARE(SaveSiteFile(path, site), std::nullopt);

    TFormMainHarness h;
    QVERIFY(h.Show());
    QList<quint64> replaceAsked;
    h.Window->Site().SetReplaceWith(
        [&replaceAsked](const TSiteDevice &old, const QList<TInfo> &answering, const QString &) {
            replaceAsked << old.MAC << answering.size();
            return false;
        });
    h.Window->OpenSite(path);
    h.Scan(Answers({{0x2, u"10.0.0.2"_s, u"here box"_s}}));
    h.ClickRow(0);
    QVERIFY(!h.Action("ActionForget")->isEnabled());
    QVERIFY(!h.Action("ActionReplace")->isEnabled());
    h.ClickRow(1);
    QVERIFY(h.Action("ActionForget")->isEnabled());
    QVERIFY(h.Action("ActionReplace")->isEnabled());
    h.Action("ActionReplace")->trigger();
    QCOMPARE(replaceAsked, (QList<quint64>{0x1, 1}));

    h.Grid()->setFocus();
    h.ConfirmAnswer = false;
    QTest::keyClick(h.Grid(), Qt::Key_Delete);
    QCOMPARE(h.Questions.size(), 1);
    QVERIFY2(h.Questions[0].contains(u"gone box 10.0.0.1"_s), qPrintable(h.Questions[0]));
    QVERIFY(LoadSiteFile(path).Site.Find(0x1));
    QCOMPARE(h.Grid()->model()->rowCount(), 2);

    h.ConfirmAnswer = true;
    QTest::keyClick(h.Grid(), Qt::Key_Delete);
    QCOMPARE(h.Questions.size(), 2);
    const TSiteLoad saved = LoadSiteFile(path);
    QVERIFY(!saved.Site.Find(0x1));
    QVERIFY(saved.Site.Find(0x2));
    QCOMPARE(Rows(h), QStringList{u"here box |  | "_s});
    auto *count = h.Window->findChild<QLabel *>(u"MarksCount"_s);
    QCOMPARE(count->text(), u"since opened: 0 new, 0 changed, 0 missing"_s);
    QVERIFY2(h.Errors.isEmpty(), qPrintable(h.Errors.join(u'\n')));
}

// A note the site could not take (its file damaged under the window) waits for the next save.
// A replacement, which reads the site back once recorded, must not drop it.
void TestFormMainSite::replaceKeepsWhatTheSiteCouldNotTakeYet()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"customer.json"_s);
    TSite site;
    site.Insert(Remembered(0x1, u"10.0.0.1"_s, u"gone box"_s));
    site.Insert(Remembered(0x2, u"10.0.0.2"_s, u"here box"_s));
    QCOMPARE(SaveSiteFile(path, site), std::nullopt);

    TFormMainHarness h;
    QVERIFY(h.Show());
    int replaced = 0;
    h.Window->Site().SetReplaceWith([&replaced](const TSiteDevice &, const QList<TInfo> &,
                                                const QString &) { return ++replaced, true; });
    h.Window->OpenSite(path);
    h.Scan(Answers({{0x2, u"10.0.0.2"_s, u"here box"_s}}));
    const QByteArray whole = Read(path);
    const auto write = [&path](const QByteArray &content) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(content) == content.size();
    };
    QVERIFY(write(whole.left(whole.size() / 2)));
    QVERIFY(h.Grid()->model()->setData(h.Grid()->model()->index(0, TDeviceTableModel::ColumnNote),
                                       u"by the gate"_s));
    QCOMPARE(h.Errors.size(), 1);

    h.ClickRow(1);
    h.Action("ActionReplace")->trigger();
    QCOMPARE(replaced, 0);
    QCOMPARE(h.Errors.size(), 2);
    QVERIFY2(h.Errors[1].contains(u"is damaged"_s), qPrintable(h.Errors[1]));

    // Mended, the site takes the note with the next scan.
    QVERIFY(write(whole));
    h.Scan(Answers({{0x2, u"10.0.0.2"_s, u"here box"_s}}));
    QCOMPARE(h.Errors.size(), 2);
    const TSiteLoad saved = LoadSiteFile(path);
    QCOMPARE(saved.Error, std::nullopt);
    QCOMPARE(saved.Site.Find(0x2)->Note, u"by the gate"_s);
}

// A replacement is recorded in the site's file: where the site is kept in none (a list opened
// without one), nothing is sent rather than a replacement the site never hears of.
void TestFormMainSite::replaceNeedsASiteFileToRecordIn()
{
    QTemporaryDir dir;
    const QString list = dir.filePath(u"list.csv"_s);
    TInfo a;
    a.MAC = 0xA;
    a.IPAddress = u"10.0.0.10"_s;
    a.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(TypeClass3);
    a.Options[OptionSlot::DeviceName] = TOptionValue::fromText(u"listed"_s);
    QCOMPARE(SaveDeviceList(list, {a}, std::nullopt), std::nullopt);

    TFormMainHarness h;
    QVERIFY(h.Show());
    QStringList sitePaths;
    h.Window->Site().SetReplaceWith(
        [&sitePaths](const TSiteDevice &, const QList<TInfo> &, const QString &sitePath) {
            sitePaths << sitePath;
            return true;
        });
    h.Window->SetSiteFileDialog([&](TSiteFileRequest) { return list; });
    h.Action("ActionOpenList")->trigger();
    h.Scan(Answers({{0xB, u"192.168.0.100"_s, u"spare"_s}}));
    h.ClickRow(1);
    QCOMPARE(Cell(h, 1, TDeviceTableModel::ColumnName), u"listed"_s);
    h.Action("ActionReplace")->trigger();
    QCOMPARE(sitePaths, QStringList());
    QCOMPARE(h.Errors.size(), 1);
    QVERIFY2(h.Errors[0].contains(u"Save Site As"_s), qPrintable(h.Errors[0]));
}

// The replacement sends and rescans on the locator port: a watch scan started meanwhile would
// hold that port, and the replacement would end Not confirmed with its settings already sent.
void TestFormMainSite::watchWaitsWhileReplacing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"customer.json"_s);
    TSite site;
    site.Insert(Remembered(0x1, u"10.0.0.1"_s, u"gone box"_s));
    site.Insert(Remembered(0x2, u"10.0.0.2"_s, u"here box"_s));
    QCOMPARE(SaveSiteFile(path, site), std::nullopt);

    TFormMainHarness h;
    QVERIFY(h.Show());
    h.Window->SetWatchInterval(20ms);
    qsizetype scansWhileReplacing = -1;
    h.Window->Site().SetReplaceWith(
        [&](const TSiteDevice &, const QList<TInfo> &, const QString &) {
            const qsizetype before = h.Commands.Created();
            // The dialog's own event loop runs as long as the user looks at it.
            QTest::qWait(200);
            scansWhileReplacing = h.Commands.Created() - before;
            return false;
        });
    h.Window->OpenSite(path);
    h.Scan(Answers({{0x2, u"10.0.0.2"_s, u"here box"_s}}));
    h.Action("ActionWatch")->trigger();
    h.Commands.Last()->Deliver(Answers({{0x2, u"10.0.0.2"_s, u"here box"_s}}));
    h.Commands.Last()->Finish();
    QVERIFY(!h.Window->IsBusy());

    h.ClickRow(1);
    h.Action("ActionReplace")->trigger();
    QCOMPARE(scansWhileReplacing, 0);
    // The dialog closed, the watch goes on.
    const qsizetype before = h.Commands.Created();
    QTRY_VERIFY_WITH_TIMEOUT(h.Commands.Created() > before, 2000);
    QVERIFY(h.Window->IsWatching());
    QVERIFY2(h.Errors.isEmpty(), qPrintable(h.Errors.join(u'\n')));
}

// A note the site could not take yet is kept for the next save: opening another site first
// must not drop it.
void TestFormMainSite::openingAnotherSiteKeepsWhatWasNotSaved()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"customer.json"_s);
    const QString other = dir.filePath(u"other.json"_s);
    TSite site;
    site.Insert(Remembered(0x2, u"10.0.0.2"_s, u"here box"_s));
    QCOMPARE(SaveSiteFile(path, site), std::nullopt);
    QCOMPARE(SaveSiteFile(other, TSite()), std::nullopt);

    TFormMainHarness h;
    QVERIFY(h.Show());
    h.Window->OpenSite(path);
    h.Scan(Answers({{0x2, u"10.0.0.2"_s, u"here box"_s}}));
    const QByteArray whole = Read(path);
    const auto write = [&path](const QByteArray &content) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(content) == content.size();
    };
    QVERIFY(write(whole.left(whole.size() / 2)));
    QVERIFY(h.Grid()->model()->setData(h.Grid()->model()->index(0, TDeviceTableModel::ColumnNote),
                                       u"by the gate"_s));
    QCOMPARE(h.Errors.size(), 1);

    h.Window->OpenSite(other);
    QCOMPARE(h.Errors.size(), 2);
    QVERIFY2(h.Errors[1].contains(u"is damaged"_s), qPrintable(h.Errors[1]));
    QCOMPARE(h.Window->Remembered().Path(), path);

    QVERIFY(write(whole));
    h.Window->OpenSite(other);
    QCOMPARE(h.Errors.size(), 2);
    QCOMPARE(h.Window->Remembered().Path(), other);
    QCOMPARE(LoadSiteFile(path).Site.Find(0x2)->Note, u"by the gate"_s);
}

// Closing the window is the last save: what the site still cannot take is lost only once the
// user said so.
void TestFormMainSite::closingAsksBeforeDroppingWhatWasNotSaved()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"customer.json"_s);
    TSite site;
    site.Insert(Remembered(0x2, u"10.0.0.2"_s, u"here box"_s));
    QCOMPARE(SaveSiteFile(path, site), std::nullopt);

    TFormMainHarness h;
    QVERIFY(h.Show());
    h.Window->OpenSite(path);
    h.Scan(Answers({{0x2, u"10.0.0.2"_s, u"here box"_s}}));
    const QByteArray whole = Read(path);
    const auto write = [&path](const QByteArray &content) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(content) == content.size();
    };
    QVERIFY(write(whole.left(whole.size() / 2)));
    QVERIFY(h.Grid()->model()->setData(h.Grid()->model()->index(0, TDeviceTableModel::ColumnNote),
                                       u"by the gate"_s));
    QCOMPARE(h.Errors.size(), 1);

    h.ConfirmAnswer = false;
    QVERIFY(!h.Window->close());
    QCOMPARE(h.Questions.size(), 1);
    QVERIFY2(h.Questions[0].contains(u"is damaged"_s), qPrintable(h.Questions[0]));
    QVERIFY(h.Window->isVisible());

    QVERIFY(write(whole));
    QVERIFY(h.Window->close());
    QCOMPARE(h.Questions.size(), 1);
    QCOMPARE(LoadSiteFile(path).Site.Find(0x2)->Note, u"by the gate"_s);
}

QTEST_MAIN(TestFormMainSite)
#include "test_formmainsite.moc"
