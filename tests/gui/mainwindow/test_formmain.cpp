// The main window at start, its editions, the actions' enable rules, the grid's selection and
// popup menu, the filler column and the program's setting.
#include "formmainharness.h"

#include "core/settings/propertiessettings.h"
#include "gui/mainwindow/applicationtitle.h"
#include "gui/mainwindow/devicetablemodel.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {

const char *const DeviceActions[] = {"ActionConfig", "ActionHome",     "ActionAdmin",
                                     "ActionUpdate", "ActionPrintMac", "ActionDropbear"};

constexpr quint32 TypeClass3 = 0x04030200;
constexpr quint32 TypeClass2 = 0x08050200;
constexpr quint32 TypeClass0Dropbear = 0x00000101;
constexpr quint32 TypeClass3Dropbear = 0x11000400;

TAnswerList threeDevices()
{
    TAnswerList answers;
    answers.push_back(MakeAnswer(u"10.77.0.10"_s, TypeClass3, u"first"_s, 0x001122AABBCC));
    answers.push_back(MakeAnswer(u"10.77.0.11"_s, TypeClass2, u"second"_s));
    answers.push_back(MakeAnswer(u"10.77.0.12"_s, TypeClass3Dropbear, u"third"_s));
    return answers;
}

QMenu *gridPopupMenu(const TFormMainHarness &h)
{
    return h.Window->findChild<QMenu *>(u"GridPopupMenu"_s);
}

// Right-clicks the grid at a point of its viewport, as the mouse does.
void rightClick(QWidget *widget, const QPoint &pos)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &event);
}

QString settingsTitle()
{
    return u"marivolen-test-"_s + QString::fromLatin1(QTest::currentTestFunction()) + u'-' +
           QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
}

} // namespace

class TestFormMain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void startState();
    void editionVisibility_data();
    void editionVisibility();
    void enableRules_data();
    void enableRules();
    void gridShowsDevices();
    void selectCellFollowsRowCount();
    void popupRules();
    void columnsFitTheLongestAddresses();
    void gridLinesOnlyInTheTitleRow();
    void currentRowStaysHighlighted();
    void titleFromTheNameStartedBy();
    void fillerColumn_data();
    void fillerColumn();
    void settingsRoundTrip();
    void settingsNotText_data();
    void settingsNotText();

private:
    QTemporaryDir m_settingsDir;
};

void TestFormMain::initTestCase()
{
    QVERIFY(m_settingsDir.isValid());
    SandboxUserSettings(m_settingsDir);
}

void TestFormMain::startState()
{
    TFormMainHarness h(u"0"_s, u"marivolen-test-start"_s);
    for (const char *name : DeviceActions)
        QVERIFY2(!h.Action(name)->isEnabled(), name);
    QVERIFY(h.Action("ActionScan")->isEnabled());
    QVERIFY(h.Action("ActionOptions")->isEnabled());
    QCOMPARE(h.Window->windowTitle(), u"marivolen-test-start"_s);
    QCOMPARE(h.Window->Selected(), 0);
    QVERIFY(h.Errors.isEmpty());
    // Without a title of its own the window takes the program file's name.
    QCOMPARE(ApplicationTitle(), u"test_formmain"_s);

    const struct
    {
        const char *name;
        QString text;
        QKeySequence shortcut;
    } actions[] = {
        {"ActionScan", u"Scan"_s, QKeySequence(Qt::Key_F5)},
        {"ActionConfig", u"Configure"_s, QKeySequence(Qt::Key_F7)},
        {"ActionHome", u"Home"_s, QKeySequence(Qt::Key_F8)},
        {"ActionAdmin", u"Administration"_s, {}},
        {"ActionUpdate", u"Update"_s, QKeySequence(Qt::Key_F9)},
        {"ActionPrintMac", u"Print MAC Address"_s, {}},
        {"ActionDropbear", u"Start Dropbear"_s, {}},
    };
    for (const auto &a : actions) {
        // The menus mark a letter of each entry for Alt.
        QCOMPARE(h.Action(a.name)->text().remove(u'&'), a.text);
        QCOMPARE(h.Action(a.name)->toolTip(), a.text);
        QCOMPARE(h.Action(a.name)->shortcut(), a.shortcut);
        QVERIFY2(!h.Action(a.name)->icon().isNull(), a.name);
    }
    QCOMPARE(h.Action("ActionOptions")->text().remove(u'&'), u"Options"_s);

    QVERIFY(h.Show());
    const auto *toolBar = h.Window->findChild<QToolBar *>(u"ToolBar"_s);
    QStringList buttons;
    for (QAction *action : toolBar->actions())
        buttons << toolBar->widgetForAction(action)->objectName();
    QCOMPARE(buttons, (QStringList{u"ButtonScan"_s, u"ButtonConfig"_s, u"ButtonHome"_s,
                                   u"ToolButton1"_s, u"ButtonUpdate"_s, u"ToolButton2"_s,
                                   u"ToolButton3"_s, u"ToolBarSpacer"_s, u"FilterEdit"_s}));
    QCOMPARE(toolBar->height(), 42);

    QTableView *grid = h.Grid();
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->columnCount(), 7);
    QStringList titles;
    for (int column = 0; column < 7; ++column)
        titles << grid->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(
        titles,
        (QStringList{
            u"Name"_s, u"Type"_s, u"IP Address"_s, u"MAC Address"_s, u"Status"_s, u"Note"_s, {}}));
    // The site's columns show only while a site is in use.
    QVERIFY(grid->isColumnHidden(TDeviceTableModel::ColumnState));
    QVERIFY(grid->isColumnHidden(TDeviceTableModel::ColumnNote));
    QCOMPARE(grid->columnWidth(TDeviceTableModel::ColumnFiller), 0);
    for (int column = 0; column < 4; ++column)
        QCOMPARE(grid->model()->index(0, column).data().toString(), QString());
}

void TestFormMain::editionVisibility_data()
{
    QTest::addColumn<QString>("build");
    QTest::addColumn<bool>("dropbear");
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("macLabel");

    QTest::newRow("ok_default_edition") << u"0"_s << true << true << true;
    QTest::newRow("ok_korvane_edition") << u"1"_s << false << true << false;
    QTest::newRow("ok_daverin_edition") << u"2"_s << false << true << false;
    QTest::newRow("ok_unknown_build") << u" 1"_s << false << false << false;
}

void TestFormMain::editionVisibility()
{
    QFETCH(QString, build);
    QFETCH(bool, dropbear);
    QFETCH(bool, update);
    QFETCH(bool, macLabel);

    TFormMainHarness h(build);
    QVERIFY(h.Show());
    const auto *toolBar = h.Window->findChild<QToolBar *>(u"ToolBar"_s);
    const auto buttonShown = [&](const char *action) {
        return toolBar->widgetForAction(h.Action(action))->isVisible();
    };
    QCOMPARE(h.Action("ActionDropbear")->isVisible(), dropbear);
    QCOMPARE(buttonShown("ActionDropbear"), dropbear);
    QCOMPARE(h.Action("ActionUpdate")->isVisible(), update);
    QCOMPARE(buttonShown("ActionUpdate"), update);
    QCOMPARE(h.Action("ActionPrintMac")->isVisible(), macLabel);
    QCOMPARE(buttonShown("ActionPrintMac"), macLabel);
    QCOMPARE(h.Action("ActionOptions")->isVisible(), macLabel);
    QCOMPARE(h.Window->findChild<QAction *>(u"N5"_s)->isVisible(), macLabel);
    QVERIFY(h.Window->findChild<QAction *>(u"N4"_s)->isVisible());
    QVERIFY(buttonShown("ActionScan") && buttonShown("ActionAdmin"));

    // The File menu: Scan to Update, the label and Dropbear (their tool buttons take no focus),
    // the lists and sites, the site's report, N4, Options, N5, Exit.
    const auto *fileMenu = h.Window->findChild<QMenu *>(u"MenuFile"_s);
    QStringList entries;
    for (QAction *action : fileMenu->actions())
        entries << action->objectName();
    QCOMPARE(entries,
             (QStringList{u"ActionScan"_s, u"ActionConfig"_s, u"ActionHome"_s, u"ActionAdmin"_s,
                          u"ActionUpdate"_s, u"ActionPrintMac"_s, u"ActionDropbear"_s,
                          u"SeparatorSaveList"_s, u"ActionOpenList"_s, u"ActionSaveList"_s,
                          u"ActionNewSite"_s, u"ActionOpenSite"_s, u"MenuOpenRecent"_s,
                          u"ActionSaveSiteAs"_s, u"ActionSiteReport"_s, u"N4"_s, u"ActionOptions"_s,
                          u"N5"_s, u"MenuExit"_s}));
}

void TestFormMain::enableRules_data()
{
    QTest::addColumn<QString>("build");
    QTest::addColumn<quint32>("type");
    // Configure, Home, Administration, Update, Print MAC Address, Start Dropbear.
    QTest::addColumn<QList<bool>>("enabled");

    QTest::newRow("ok_class3_default")
        << u"0"_s << TypeClass3 << QList<bool>{true, true, true, true, true, false};
    QTest::newRow("ok_class2_default")
        << u"0"_s << TypeClass2 << QList<bool>{true, true, true, true, true, false};
    QTest::newRow("ok_no_web_access_dropbear_default")
        << u"0"_s << TypeClass0Dropbear << QList<bool>{true, false, false, true, true, true};
    QTest::newRow("ok_web_and_dropbear_default")
        << u"0"_s << TypeClass3Dropbear << QList<bool>{true, true, true, true, true, true};
    QTest::newRow("ok_dropbear_type_in_korvane_edition")
        << u"1"_s << TypeClass3Dropbear << QList<bool>{true, true, true, true, false, false};
    QTest::newRow("ok_no_web_access_unknown_build")
        << u"x"_s << TypeClass0Dropbear << QList<bool>{true, false, false, false, false, false};
}

void TestFormMain::enableRules()
{
    QFETCH(QString, build);
    QFETCH(quint32, type);
    QFETCH(QList<bool>, enabled);

    TFormMainHarness h(build);
    QVERIFY(h.Show());
    TAnswerList answers;
    answers.push_back(MakeAnswer(u"10.77.0.20"_s, type));
    TFakeLocatorCommand *scan = h.StartScan();
    QVERIFY(scan);
    scan->Deliver(answers);
    // Listed, but the command still runs.
    for (const char *name : DeviceActions)
        QVERIFY2(!h.Action(name)->isEnabled(), name);
    scan->Finish();

    QList<bool> actual;
    for (const char *name : DeviceActions)
        actual << h.Action(name)->isEnabled();
    QCOMPARE(actual, enabled);
}

void TestFormMain::gridShowsDevices()
{
    TFormMainHarness h;
    QVERIFY(h.Show());
    TAnswerList answers = threeDevices();
    // Another device at a listed address is listed too, and both are marked; an unknown type
    // shows no row.
    answers.push_back(MakeAnswer(u"10.77.0.10"_s, TypeClass2, u"twin"_s));
    answers.push_back(MakeAnswer(u"10.77.0.13"_s, 0x12345678, u"unknown"_s));
    h.Scan(answers);

    const QAbstractItemModel *model = h.Grid()->model();
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->index(0, 0).data().toString(), u"first"_s);
    QCOMPARE(model->index(0, 2).data().toString(), u"10.77.0.10"_s);
    QCOMPARE(model->index(0, 3).data().toString(), u"00.11.22.AA.BB.CC"_s);
    QCOMPARE(model->index(1, 3).data().toString(), u"00.00.00.00.00.00"_s);
    QCOMPARE(model->index(1, 1).data().toString(), QString());
    QCOMPARE(model->index(2, 0).data().toString(), u"third"_s);
    QCOMPARE(model->index(3, 0).data().toString(), u"twin"_s);

    const int conflict = TDeviceTableModel::ConflictRole;
    QList<bool> marked;
    for (int row = 0; row < 4; ++row)
        marked << model->index(row, 0).data(conflict).toBool();
    QCOMPARE(marked, (QList<bool>{true, false, false, true}));
    QCOMPARE(model->index(3, 1).data(Qt::ToolTipRole).toString(),
             u"Address conflict: 2 devices answer from 10.77.0.10"_s);
    QVERIFY(!model->index(0, 2).data(Qt::DecorationRole).isNull());
    QVERIFY(model->index(1, 2).data(Qt::ToolTipRole).isNull());
}

void TestFormMain::selectCellFollowsRowCount()
{
    TFormMainHarness h;
    QVERIFY(h.Show());
    h.Scan(threeDevices());
    QCOMPARE(h.Window->Selected(), 0);
    QVERIFY(!h.Action("ActionDropbear")->isEnabled());
    h.ClickRow(2);
    QCOMPARE(h.Window->Selected(), 2);
    QVERIFY(h.Action("ActionDropbear")->isEnabled());

    // A new scan empties the grid: the current row moves to the blank row that is left.
    TFakeLocatorCommand *scan = h.StartScan();
    QVERIFY(scan);
    QCOMPARE(h.Grid()->model()->rowCount(), 1);
    QCOMPARE(h.Window->Selected(), 0);
    QCOMPARE(h.Grid()->currentIndex().row(), 0);

    // Selecting while busy moves Selected; the actions follow only once the command ends.
    scan->Deliver(threeDevices());
    h.ClickRow(2);
    QCOMPARE(h.Window->Selected(), 2);
    QVERIFY(!h.Action("ActionConfig")->isEnabled());
    scan->Finish();
    QVERIFY(h.Action("ActionConfig")->isEnabled());
    QVERIFY(h.Action("ActionDropbear")->isEnabled());

    // With no device the blank row can be clicked but offers nothing.
    h.Scan({});
    h.ClickRow(0);
    QCOMPARE(h.Window->Selected(), 0);
    for (const char *name : DeviceActions)
        QVERIFY2(!h.Action(name)->isEnabled(), name);
}

void TestFormMain::popupRules()
{
    TFormMainHarness h;
    QVERIFY(h.Show());
    QTableView *grid = h.Grid();
    QMenu *menu = gridPopupMenu(h);
    QVERIFY(menu);
    // The device actions, then the site's own for a remembered device, shown with a site only.
    QStringList entries;
    for (const QAction *action : menu->actions())
        entries << action->objectName() + (action->isVisible() ? u""_s : u" (hidden)"_s);
    QCOMPARE(entries, (QStringList{u"ActionConfig"_s, u"ActionHome"_s, u"ActionAdmin"_s,
                                   u"ActionUpdate"_s, u"SeparatorSite (hidden)"_s,
                                   u"ActionReplace (hidden)"_s, u"ActionForget (hidden)"_s}));

    // No device: neither the blank row nor the title row opens the menu.
    QVERIFY(h.Window->StringGridContextPopup(1));
    QVERIFY(h.Window->StringGridContextPopup(0));
    rightClick(grid->viewport(), grid->visualRect(grid->model()->index(0, 1)).center());
    rightClick(grid->horizontalHeader(), QPoint(20, 5));
    QVERIFY(!menu->isVisible());

    h.Scan(threeDevices());
    QCOMPARE(h.Window->Selected(), 0);
    // The title row and the space below the last row open nothing and move nothing.
    rightClick(grid->horizontalHeader(), QPoint(20, 5));
    const QRect last = grid->visualRect(grid->model()->index(2, 0));
    QVERIFY(last.bottom() + 10 < grid->viewport()->height());
    rightClick(grid->viewport(), QPoint(20, last.bottom() + 10));
    QVERIFY(!menu->isVisible());
    QCOMPARE(h.Window->Selected(), 0);

    // Another device's row becomes the current one first, then the menu opens for it.
    rightClick(grid->viewport(), last.center());
    QCOMPARE(h.Window->Selected(), 2);
    QCOMPARE(grid->currentIndex().row(), 2);
    QVERIFY(menu->isVisible());
    QVERIFY(h.Action("ActionDropbear")->isEnabled());
    menu->hide();

    // The menu bar and the tool bar offer no menu that could hide the tool bar.
    for (QWidget *bar : {static_cast<QWidget *>(h.Window->menuBar()),
                         static_cast<QWidget *>(h.Window->findChild<QToolBar *>(u"ToolBar"_s))}) {
        QWidget *opened = nullptr;
        QTimer::singleShot(0, bar, [&opened] {
            opened = QApplication::activePopupWidget();
            if (opened)
                opened->close();
        });
        rightClick(bar, QPoint(bar->width() - 5, bar->height() / 2));
        QCoreApplication::processEvents();
        QVERIFY2(!opened, opened ? opened->metaObject()->className() : "");
    }
}

// A technician reads MAC addresses off the grid: the longest addresses show whole in the
// window's font, and the columns keep the layout's proportions 150 : 160 : 90 : 100.
void TestFormMain::columnsFitTheLongestAddresses()
{
    TFormMainHarness h;
    QVERIFY(h.Show());
    TAnswerList answers;
    for (quint64 mac : {0x000000000000ULL, 0xDDDDDDDDDDDDULL, 0xBBBBBBBBBBBBULL, 0x888888888888ULL,
                        0xFFFFFFFFFFFFULL, 0x001A2B3C4D5EULL})
        answers.push_back(
            MakeAnswer(u"255.255.255.%1"_s.arg(255 - answers.size()), TypeClass3, {}, mac));
    h.Scan(answers);

    QTableView *grid = h.Grid();
    // What the grid itself needs to show a column's cells whole.
    const QAbstractItemView *view = grid;
    for (int column : {2, 3})
        QVERIFY2(grid->columnWidth(column) >= view->sizeHintForColumn(column),
                 qPrintable(u"column %1: %2 < %3"_s.arg(column)
                                .arg(grid->columnWidth(column))
                                .arg(view->sizeHintForColumn(column))));
    const int design[] = {150, 160, 90, 100};
    const qreal scale = grid->columnWidth(3) / 100.0;
    QVERIFY(scale >= 1.0);
    for (int column = 0; column < 3; ++column)
        QVERIFY2(qAbs(grid->columnWidth(column) - design[column] * scale) <= 1.0,
                 qPrintable(u"column %1: %2"_s.arg(column).arg(grid->columnWidth(column))));
    // The window opens wide enough to show them all, as the layout's 504 pixels did.
    QVERIFY(grid->columnViewportPosition(3) + grid->columnWidth(3) <= grid->viewport()->width());
    QCOMPARE(grid->columnWidth(TDeviceTableModel::ColumnFiller), 0);
}

void TestFormMain::gridLinesOnlyInTheTitleRow()
{
    TFormMainHarness h;
    QVERIFY(!h.Grid()->showGrid());
    QVERIFY(!h.Grid()->horizontalHeader()->isHidden());
}

// The device actions act on the current row, so it is always the highlighted one.
void TestFormMain::currentRowStaysHighlighted()
{
    TFormMainHarness h;
    QVERIFY(h.Show());
    h.Scan(threeDevices());
    QTableView *grid = h.Grid();
    h.ClickRow(1);
    const QPoint row1 = grid->visualRect(grid->model()->index(1, 0)).center();

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, row1);
    QCOMPARE(grid->currentIndex().row(), 1);
    QVERIFY(grid->selectionModel()->isRowSelected(1));
    QTest::keyClick(grid, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(grid->selectionModel()->isRowSelected(1));
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(h.Window->Selected(), 1);

    // Ctrl+click adds another row, which becomes the current one; Shift+Down extends further.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      grid->visualRect(grid->model()->index(2, 0)).center());
    QCOMPARE(h.Window->Selected(), 2);
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 2);
    QCOMPARE(h.Window->SelectedDevices(), (QList<qsizetype>{1, 2}));
    // Ctrl+click on another highlighted row makes it the current one, which stays highlighted.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, row1);
    QCOMPARE(h.Window->Selected(), 1);
    QCOMPARE(h.Window->SelectedDevices(), (QList<qsizetype>{1, 2}));
    // A plain click leaves one row.
    h.ClickRow(0);
    QCOMPARE(h.Window->SelectedDevices(), (QList<qsizetype>{0}));
}

// Started through a link under another name, the program takes that name: the title and the
// setting's key are the link's, not those of the file it points to.
void TestFormMain::titleFromTheNameStartedBy()
{
    const QString expected = qEnvironmentVariable("MARIVOLEN_TEST_EXPECTED_TITLE");
    if (!expected.isEmpty()) {
        // The run through the link.
        QCOMPARE(ApplicationTitle(), expected);
        TFormMainServices services;
        services.Edition = EditionForBuild(u"0"_s);
        TFormMain window(std::move(services));
        QCOMPARE(window.windowTitle(), expected);
        QCOMPARE(window.Title(), expected);
        return;
    }
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString link = dir.filePath(u"marivolen-linked.bin"_s);
    QVERIFY(QFile::link(QCoreApplication::applicationFilePath(), link));
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"MARIVOLEN_TEST_EXPECTED_TITLE"_s, u"marivolen-linked"_s);
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(link, {u"titleFromTheNameStartedBy"_s});
    QVERIFY(run.waitForFinished(30000));
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
             run.readAll().constData());
#else
    QSKIP("makes a symbolic link");
#endif
}

void TestFormMain::fillerColumn_data()
{
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("firstColumnWidth");
    QTest::addColumn<int>("scrolledColumns");
    QTest::addColumn<int>("filler");

    QTest::newRow("ok_design_width") << 504 << 150 << 0 << 0;
    QTest::newRow("ok_wider") << 600 << 150 << 0 << 92;
    QTest::newRow("ok_narrower") << 420 << 150 << 0 << 0;
    QTest::newRow("ok_user_widened_first_column") << 600 << 200 << 0 << 42;
    // Scrolled one column to the right: the hidden first column no longer counts.
    QTest::newRow("ok_scrolled_sideways") << 420 << 150 << 1 << 62;
}

void TestFormMain::fillerColumn()
{
    QFETCH(int, clientWidth);
    QFETCH(int, firstColumnWidth);
    QFETCH(int, scrolledColumns);
    QFETCH(int, filler);

    TFormMainHarness h;
    QVERIFY(h.Show());
    QTableView *grid = h.Grid();
    h.Window->resize(clientWidth, h.Window->height());
    QCOMPARE(h.Window->width(), clientWidth);
    // The layout's widths, whatever the font made of them.
    const int widths[] = {firstColumnWidth, 160, 90, 100};
    for (int column = 0; column < 4; ++column)
        grid->setColumnWidth(column, widths[column]);
    // The scroll range follows the new widths once the view has laid itself out.
    QTRY_VERIFY(grid->horizontalScrollBar()->maximum() >= scrolledColumns);
    grid->horizontalScrollBar()->setValue(scrolledColumns);
    QCOMPARE(grid->horizontalScrollBar()->value(), scrolledColumns);
    QCOMPARE(grid->columnWidth(TDeviceTableModel::ColumnFiller), filler);
}

void TestFormMain::settingsRoundTrip()
{
    const QString title = settingsTitle();
    {
        TFormMainHarness h(u"0"_s, title);
        QCOMPARE(h.Window->MacFileName(), QString());
        h.Window->SetMacFileName(u"/tmp/mac log, 2.txt"_s);
        h.Window->SaveSettings();
    }
    TFormMainHarness again(u"0"_s, title);
    QCOMPARE(again.Window->MacFileName(), u"/tmp/mac log, 2.txt"_s);
    QVERIFY(again.Errors.isEmpty());
    // Stored under Software/<title>/Properties as MACFile, in the sandbox.
    QSettings stored(QSettings::NativeFormat, QSettings::UserScope, u"Software"_s, title);
    QVERIFY(stored.fileName().startsWith(m_settingsDir.path()));
    QCOMPARE(stored.value(u"Properties/MACFile"_s).toString(), u"/tmp/mac log, 2.txt"_s);

    // The same program under another name has a setting of its own.
    TFormMainHarness renamed(u"0"_s, title + u"-renamed"_s);
    QCOMPARE(renamed.Window->MacFileName(), QString());
}

void TestFormMain::settingsNotText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("error_byte_array") << QVariant(QByteArray("\x01\x02", 2));
    QTest::newRow("error_string_list") << QVariant(QStringList{u"a"_s, u"b"_s});
    QTest::newRow("error_size") << QVariant(QSize(3, 4));
}

void TestFormMain::settingsNotText()
{
    QFETCH(QVariant, value);
    const QString title = settingsTitle();
    {
        QSettings stored(QSettings::NativeFormat, QSettings::UserScope, u"Software"_s, title);
        stored.setValue(u"Properties/MACFile"_s, value);
    }
    TFormMainHarness h(u"0"_s, title);
    QCOMPARE(h.Window->MacFileName(), QString());
    QCOMPARE(h.Errors.size(), 1);
    QVERIFY2(h.Errors.first().contains(u"MACFile"_s), qPrintable(h.Errors.first()));
}

QTEST_MAIN(TestFormMain)
#include "test_formmain.moc"
