// The window for a screen reader and the keyboard alone: every window and dialog walked through
// QAccessible, the grid's cells read with their column, and a scan, a configuration, the upgrade
// of several devices and a label done with key presses only.
#include "formmainharness.h"

#include "core/devices/remembereddevice.h"
#include "core/locator/optionaccess.h"
#include "core/site/sitefile.h"
#include "gui/config/configform.h"
#include "gui/label/labelprinter.h"
#include "gui/mainwindow/devicetablemodel.h"
#include "gui/site/historydialog.h"
#include "gui/site/replacedialog.h"
#include "gui/site/sitereportdialog.h"
#include "gui/upgrade/formwarning.h"
#include "gui/upgrade/upgradeform.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QToolBar>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 Gateway = 0x04030200;
constexpr quint32 Router = 0x11000400;

TAnswerList TwoDevices()
{
    TAnswerList answers;
    for (const auto &[ip, type, name, mac] :
         {std::tuple{u"10.77.4.1"_s, Gateway, u"hall gateway"_s, 0x0050C2440001ULL},
          std::tuple{u"10.77.4.4"_s, Router, u"roof router"_s, 0x0050C2440004ULL}}) {
        auto answer = MakeAnswer(ip, type, name, mac);
        answer->Options[OptionSlot::TypeName] = TOptionValue::fromText(u"Edge Router R4"_s);
        answer->Options[OptionSlot::FirmwareVersion] = TOptionValue::fromText(u"1.2.3"_s);
        SetOptionAddress(answer->Options[OptionSlot::IPAddress], ip);
        SetOptionAddress(answer->Options[OptionSlot::SubnetMask], u"255.255.0.0"_s);
        answers.push_back(std::move(answer));
    }
    return answers;
}

bool IsControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::List:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::MenuItem:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

QString Describe(QAccessibleInterface *node)
{
    const QObject *object = node->object();
    return u"%1 %2"_s.arg(object ? QString::fromLatin1(object->metaObject()->className()) : u"?"_s,
                          object ? object->objectName() : QString());
}

// What a screen reader says a control is. A combo box on this platform is named by its current
// entry; what it is for comes from the label that names it as its buddy.
QString SpokenName(QAccessibleInterface *node)
{
    if (node->role() == QAccessible::ComboBox) {
        const auto labels = node->relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
    }
    return node->text(QAccessible::Name);
}

// Waits until the keyboard focus is inside `dialog`; false when it never comes.
bool WaitForFocusIn(QWidget *dialog)
{
    return QTest::qWaitFor([dialog] {
        const QWidget *focus = QApplication::focusWidget();
        return focus && focus->window() == dialog;
    });
}

// What a screen reader would miss below `node`: controls without a name, and siblings that
// share one, which the user cannot tell apart by ear.
void WalkNames(QAccessibleInterface *node, const QString &where, QStringList &faults)
{
    QHash<QString, QString> seen;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        if (!child || child->state().invisible)
            continue;
        if (IsControl(child->role())) {
            const QString name = SpokenName(child).remove(u':').trimmed();
            if (name.isEmpty())
                faults << where + u": "_s + Describe(child) + u" has no name"_s;
            else if (seen.contains(name))
                faults << where + u": "_s + Describe(child) + u" and "_s + seen.value(name) +
                              u" are both named \""_s + name + u'"';
            else
                seen.insert(name, Describe(child));
        }
        // A view's rows and columns are read from its model; the grid test covers them.
        const QAccessible::Role role = child->role();
        if (role != QAccessible::Table && role != QAccessible::Tree && role != QAccessible::List)
            WalkNames(child, where, faults);
    }
}

// Tab from the focused control comes back to it after visiting each control once, never
// leaving the dialog: no control keeps Tab to itself.
void WalkTabs(QWidget *dialog, const QString &where, QStringList &faults)
{
    QWidget *start = QApplication::focusWidget();
    if (!start || start->window() != dialog) {
        faults << where + u": nothing has the keyboard focus"_s +
                      (start ? u", but "_s + start->objectName() : QString());
        return;
    }
    QWidget *at = start;
    for (int step = 0; step < 100; ++step) {
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
        if (!at || at->window() != dialog) {
            faults << where + u": Tab leaves the dialog"_s;
            return;
        }
        if (at == start)
            return;
    }
    faults << where + u": Tab does not come back to "_s + start->objectName();
}

// Letters marked with & in one window or menu must differ, or Alt and the letter reach only
// the first.
void WalkMnemonics(QWidget *window, const QString &where, QStringList &faults)
{
    QHash<QChar, QString> taken;
    auto check = [&](const QString &text) {
        const qsizetype amp = text.indexOf(u'&');
        if (amp < 0 || amp + 1 >= text.size() || text.at(amp + 1) == u'&')
            return;
        const QChar key = text.at(amp + 1).toUpper();
        if (taken.contains(key))
            faults << where + u": \""_s + text + u"\" and \""_s + taken.value(key) +
                          u"\" share Alt+"_s + key;
        taken.insert(key, text);
    };
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->isVisibleTo(window))
            check(button->text());
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy() && label->isVisibleTo(window))
            check(label->text());
}

void WalkMenu(const QList<QAction *> &actions, const QString &where, QStringList &faults)
{
    QHash<QChar, QString> taken;
    for (const QAction *action : actions) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QString text = action->text();
        const qsizetype amp = text.indexOf(u'&');
        if (amp < 0 || amp + 1 >= text.size()) {
            faults << where + u": \""_s + text + u"\" has no mnemonic"_s;
        } else {
            const QChar key = text.at(amp + 1).toUpper();
            if (taken.contains(key))
                faults << where + u": \""_s + text + u"\" and \""_s + taken.value(key) +
                              u"\" share "_s + key;
            taken.insert(key, text);
        }
        if (action->menu())
            WalkMenu(action->menu()->actions(), where + u" > "_s + text, faults);
    }
}

// Walks every dialog that is shown while it is installed, then presses Escape, which must
// close it.
class TDialogWalker final : public QObject
{
public:
    TDialogWalker() { qApp->installEventFilter(this); }
    ~TDialogWalker() override { qApp->removeEventFilter(this); }

    QStringList Faults;
    QStringList Walked;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (event->type() == QEvent::Show && dialog && dialog->isWindow())
            QMetaObject::invokeMethod(
                this, [this, dialog = QPointer(dialog)] { Walk(dialog); }, Qt::QueuedConnection);
        return false;
    }

private:
    void Walk(QDialog *dialog)
    {
        if (!dialog || !dialog->isVisible())
            return;
        const QString where = dialog->objectName();
        Walked << where;
        if (!QTest::qWaitForWindowActive(dialog) || !WaitForFocusIn(dialog))
            Faults << where + u": never took the keyboard focus"_s;
        WalkNames(QAccessible::queryAccessibleInterface(dialog), where, Faults);
        WalkMnemonics(dialog, where, Faults);
        WalkTabs(dialog, where, Faults);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog,
                        Qt::Key_Escape);
        if (dialog && dialog->isVisible()) {
            Faults << where + u": Escape does not close it"_s;
            dialog->done(QDialog::Rejected);
        }
    }
};

// The window as the program makes it: its Properties and Upgrade dialogs, labels printed into
// a PDF file.
struct TAccessWindow
{
    TAccessWindow() : Harness(u"0"_s, u"marivolen-test-access"_s)
    {
        TFormMain &window = *Harness.Window;
        Config = std::make_unique<TConfigForm>(&window);
        window.SetConfigDialog([this](TInfo &entry) { return Config->Execute(entry); });
        Upgrade = std::make_unique<TUpgradeForm>(TUpgradeFormServices{}, &window);
        window.SetUpgradeDialog([this](const TInfo &device) { return Upgrade->Execute(device); });
    }

    TFormMainHarness Harness;
    std::unique_ptr<TConfigForm> Config;
    std::unique_ptr<TUpgradeForm> Upgrade;
};

// Fails the test on any mouse event: the keyboard test must need none.
class TNoMouse final : public QObject
{
public:
    TNoMouse() { qApp->installEventFilter(this); }
    ~TNoMouse() override { qApp->removeEventFilter(this); }
    int Events = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            ++Events;
            break;
        default:
            break;
        }
        return false;
    }
};

// Runs `step` once the next dialog is shown and active, while its modal loop runs.
void WhenDialogShown(std::function<void(QDialog *)> step)
{
    auto *watch = new QObject(qApp);
    struct Filter final : QObject
    {
        std::function<void(QDialog *)> Step;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            auto *dialog = qobject_cast<QDialog *>(watched);
            if (event->type() != QEvent::Show || !dialog || !dialog->isWindow() || !Step)
                return false;
            QMetaObject::invokeMethod(
                this,
                [this, dialog = QPointer(dialog), step = std::exchange(Step, {})] {
                    if (QDialog *shown = dialog.data()) {
                        if (QTest::qWaitForWindowActive(shown) && WaitForFocusIn(shown))
                            step(shown);
                        // A step that failed left it open; the checks that follow fail.
                        if (QDialog *open = dialog.data(); open && open->isVisible())
                            open->done(QDialog::Rejected);
                    }
                    deleteLater();
                },
                Qt::QueuedConnection);
            return false;
        }
    };
    auto *filter = new Filter;
    filter->Step = std::move(step);
    filter->setParent(watch);
    qApp->installEventFilter(filter);
    QObject::connect(filter, &QObject::destroyed, watch, &QObject::deleteLater);
}

} // namespace

class TestFormMainAccess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        SandboxUserSettings(m_settings);
    }

    void everyControlHasAName()
    {
        TAccessWindow w;
        TFormMainHarness &h = w.Harness;
        QVERIFY(h.Show());
        h.Scan(TwoDevices());
        QCOMPARE(h.Window->Devices().size(), 2);

        QStringList faults;
        WalkNames(QAccessible::queryAccessibleInterface(h.Window.get()), u"main window"_s, faults);
        WalkMenu(h.Window->menuBar()->actions(), u"menu"_s, faults);
        // Every command of the tool bar is in a menu too: its buttons take no focus.
        QSet<QAction *> inMenus;
        std::function<void(const QList<QAction *> &)> collect = [&](const QList<QAction *> &list) {
            for (QAction *action : list) {
                inMenus.insert(action);
                if (action->menu())
                    collect(action->menu()->actions());
            }
        };
        collect(h.Window->menuBar()->actions());
        for (QAction *action : h.Window->findChild<QToolBar *>(u"ToolBar"_s)->actions())
            if (!action->isSeparator() && !action->text().isEmpty() && !inMenus.contains(action))
                faults << u"\""_s + action->text() + u"\" is in no menu"_s;

        // Every dialog of the program opens here once, by its action where it has one; a new
        // dialog joins this list and the one below.
        TDialogWalker walker;
        h.Grid()->setFocus();
        QTest::keyClick(h.Grid(), Qt::Key_Home, Qt::ControlModifier);
        h.Action("ActionConfig")->trigger();
        h.Action("ActionUpdate")->trigger();
        h.Action("ActionOptions")->trigger();
        h.Action("MenuAbout")->trigger();
        QTest::keyClick(h.Grid(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(h.Window->SelectedDevices().size(), 2);
        h.Action("ActionConfig")->trigger();
        h.Action("ActionUpdate")->trigger();
        {
            TFormWarning warning(h.Window.get());
            warning.exec();
        }
        {
            TSiteDevice old;
            old.MAC = 0x0050C27A1042ULL;
            old.Name = u"Backup router"_s;
            old.TypeCode = Router;
            old.IP = u"10.77.10.42"_s;
            QList<TInfo> answering = h.Window->Devices().Devices();
            TReplaceDialog replace(old, answering, {}, {}, h.Window.get());
            replace.exec();

            TSite site;
            site.Insert(old);
            TSiteEvent event;
            event.What = TSiteEvent::Kind::Note;
            event.Time = QDateTime::currentDateTimeUtc();
            event.MAC = old.MAC;
            event.Changes = {{u"Note"_s, QString(), u"in the cellar"_s}};
            site.AddEvent(event);
            THistoryDialog history(h.Window.get());
            history.SetSite(site);
            history.exec();
            TReportOptions options;
            options.SiteName = u"Access"_s;
            options.Now = event.Time;
            options.Since = event.Time.addDays(-1);
            TSiteReportDialog report(site, options, {}, h.Window.get());
            report.exec();
        }
        faults += walker.Faults;
        QCOMPARE(walker.Walked,
                 (QStringList{u"TConfigForm"_s, u"TUpgradeForm"_s, u"OptionsForm"_s, u"FormAbout"_s,
                              u"ConfigureDevicesForm"_s, u"UpgradeDevicesForm"_s, u"TFormWarning"_s,
                              u"TReplaceDialog"_s, u"HistoryDialog"_s, u"SiteReportDialog"_s}));
        QVERIFY2(faults.isEmpty(), qPrintable(u"\n"_s + faults.join(u'\n')));
    }

    // A cell tells its column through the table's header, and the marks that the grid shows by
    // colour and icon in words.
    void gridCellsReadWithTheirColumn()
    {
        // A remembered device that does not answer: a greyed row.
        const QString sitePath = m_settings.filePath(u"site.json"_s);
        TSite site;
        TSiteDevice gone;
        gone.MAC = 0x0050C2440077ULL;
        gone.IP = u"10.77.4.7"_s;
        gone.Name = u"cellar box"_s;
        gone.TypeCode = Router;
        site.Insert(gone);
        QCOMPARE(SaveSiteFile(sitePath, site), std::nullopt);

        TFormMainHarness h(u"0"_s, u"marivolen-test-access"_s);
        QVERIFY(h.Show());
        h.Window->OpenSite(sitePath);
        // Two devices at one address: the conflict mark.
        TAnswerList answers = TwoDevices();
        answers.push_back(MakeAnswer(u"10.77.4.1"_s, Router, u"twin"_s, 0x0050C2440009ULL));
        h.Scan(answers);

        QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(h.Grid());
        QAccessibleTableInterface *table = grid->tableInterface();
        QVERIFY(table);
        const QStringList titles = {u"Name"_s, u"Type"_s, u"IP Address"_s, u"MAC Address"_s};
        const QStringList first = {u"hall gateway"_s, u"Edge Router R4"_s, u"10.77.4.1"_s,
                                   u"00.50.C2.44.00.01"_s};
        for (int column = 0; column < titles.size(); ++column) {
            QAccessibleInterface *cell = table->cellAt(0, column);
            QVERIFY(cell);
            QCOMPARE(cell->text(QAccessible::Name), first.at(column));
            const QList<QAccessibleInterface *> headers =
                cell->tableCellInterface()->columnHeaderCells();
            QCOMPARE(headers.size(), 1);
            QVERIFY2(headers.first()->text(QAccessible::Name).startsWith(titles.at(column)),
                     qPrintable(headers.first()->text(QAccessible::Name)));
            // The warning icon and the red text of the shared address, in words.
            QVERIFY2(cell->text(QAccessible::Description).contains(u"10.77.4.1"_s),
                     qPrintable(cell->text(QAccessible::Description)));
        }
        const int last = h.Grid()->model()->rowCount() - 1;
        QCOMPARE(table->cellAt(last, 0)->text(QAccessible::Name), u"cellar box"_s);
        const QString greyed = table->cellAt(last, 0)->text(QAccessible::Description);
        QVERIFY2(greyed.startsWith(u"Not answering"_s), qPrintable(greyed));
    }

    void keyboardAlone()
    {
        const QString pdf = m_settings.filePath(u"label.pdf"_s);
        TFormMainServices services;
        TFakeCommandFactory commands;
        QStringList errors;
        services.CreateCommand = commands.Factory();
        services.ShowError = [&](const QString &text) { errors << text; };
        services.ShowWarning = [&](const QString &text) { errors << text; };
        services.PrintLabel = [&](const QString &title, const TMacLabel &label,
                                  const TBeforePageSent &beforeSent) {
            return PrintMacLabelToPdf(pdf, title, label, beforeSent);
        };
        services.Edition = EditionForBuild(u"0"_s);
        services.Title = u"marivolen-test-keys"_s;
        TFormMain window(std::move(services));
        window.SetMacFileName(m_settings.filePath(u"maclog.txt"_s));
        TConfigForm config(&window);
        window.SetConfigDialog([&](TInfo &entry) { return config.Execute(entry); });

        TNoMouse noMouse;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(WaitForFocusIn(&window));
        // A key goes where the keyboard's focus is: an open menu, or the focused control.
        auto keys = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            QWidget *to = QApplication::activePopupWidget();
            if (!to)
                to = QApplication::focusWidget();
            if (!to)
                return false;
            QTest::keyClick(to, key, modifiers);
            return true;
        };

        // Scan.
        QVERIFY(keys(Qt::Key_F5));
        TFakeLocatorCommand *scan = commands.Last();
        QVERIFY(scan);
        scan->Deliver(TwoDevices());
        scan->Finish();
        QCOMPARE(window.Devices().size(), 2);

        // Select the second device, then the first.
        auto *grid = window.findChild<QTableView *>(u"StringGrid"_s);
        QCOMPARE(QApplication::focusWidget(), grid);
        QVERIFY(keys(Qt::Key_Down));
        QCOMPARE(window.Selected(), 1);
        QVERIFY(keys(Qt::Key_Up));
        QCOMPARE(window.Selected(), 0);

        // Configure: the gateway field of Properties, then Enter for OK.
        bool configShown = false;
        WhenDialogShown([&](QDialog *dialog) {
            configShown = dialog->objectName() == u"TConfigForm"_s;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        const qsizetype before = commands.Created();
        QVERIFY(keys(Qt::Key_F7));
        QVERIFY(configShown);
        QCOMPARE(commands.Created(), before + 1);
        TFakeLocatorCommand *configure = commands.Last();
        QVERIFY(configure);
        QVERIFY(configure->Prepared == TFakeLocatorCommand::Kind::ConfigWithPort ||
                configure->Prepared == TFakeLocatorCommand::Kind::Config);
        configure->Finish();

        // Upgrade devices for both.
        bool upgradeShown = false;
        WhenDialogShown([&](QDialog *dialog) {
            upgradeShown = dialog->objectName() == u"UpgradeDevicesForm"_s;
            // Closed by the letter its Close button marks.
            const QString close = dialog->findChild<QAbstractButton *>(u"CloseButton"_s)->text();
            const qsizetype at = close.indexOf(u'&');
            QVERIFY2(at >= 0, qPrintable(close));
            QTest::keyClick(QApplication::focusWidget(),
                            Qt::Key(close.at(at + 1).toUpper().unicode()), Qt::AltModifier);
            // A marked letter presses its button as a click does, a moment later.
            QVERIFY(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }));
        });
        // As a window manager does when a dialog closes; offscreen has none.
        window.activateWindow();
        QVERIFY(WaitForFocusIn(&window));
        QCOMPARE(QApplication::focusWidget(), grid);
        QVERIFY(keys(Qt::Key_A, Qt::ControlModifier));
        QVERIFY(keys(Qt::Key_F9));
        QVERIFY(upgradeShown);

        // The label, from the File menu.
        window.activateWindow();
        QVERIFY(WaitForFocusIn(&window));
        QVERIFY(keys(Qt::Key_Down));
        QVERIFY(keys(Qt::Key_Up));
        QCOMPARE(window.SelectedDevices().size(), 1);
        QVERIFY(keys(Qt::Key_F, Qt::AltModifier));
        QVERIFY(QApplication::activePopupWidget());
        const QString print = window.findChild<QAction *>(u"ActionPrintMac"_s)->text();
        const qsizetype mark = print.indexOf(u'&');
        QVERIFY2(mark >= 0, qPrintable(print));
        QVERIFY(keys(Qt::Key(print.at(mark + 1).toUpper().unicode())));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QVERIFY(QFile(pdf).size() > 0);
        QCOMPARE(noMouse.Events, 0);
    }

private:
    QTemporaryDir m_settings;
};

QTEST_MAIN(TestFormMainAccess)
#include "test_formmainaccess.moc"
