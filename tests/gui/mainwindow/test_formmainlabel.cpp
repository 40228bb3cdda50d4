// Print MAC Address and Options in the main window: the label, read back from a PDF, the MAC
// log beside it, the duplicate warning, errors after the page, and the setting the Options
// dialog writes.
#include "formmainharness.h"

#include "labelscan.h"

#include "core/settings/languagesetting.h"
#include "core/settings/propertiessettings.h"
#include "core/settings/techniciansetting.h"
#include "gui/options/optionsform.h"
#include "gui/widgets/filenameedit.h"

#include "core/maclog/maclog.h"

#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 KnownType = 0x04030200;
// MacText is the same six bytes as Mac, written in hex with dashes, so 0x001122AABBCC reads
// 00-11-22-AA-BB-CC; the job title, the barcode and the log line are all compared against it.
constexpr quint64 Mac = 0x001122AABBCC;
const QString MacText = u"00-11-22-AA-BB-CC"_s;

// The window over fake commands, printing into PDF files of a folder of its own.
struct LabelWindow
{
    // With realPrinter set, PrintLabel is left unset in the services, so the window prints by its
    // own means and does not go through the PDF fake below.
    explicit LabelWindow(const QString &title, bool realPrinter = false)
    {
        TFormMainServices services;
        services.CreateCommand = Commands.Factory();
        // Errors and warnings go into Events with the print entries, so tests can check that they
        // come after "page sent".
        services.ShowError = [this](const QString &text) { Events.append(u"error: "_s + text); };
        services.ShowWarning = [this](const QString &text) {
            Events.append(u"warning: "_s + text);
        };
        if (!realPrinter)
            services.PrintLabel = [this](const QString &jobTitle, const TMacLabel &label,
                                         const TBeforePageSent &beforeSent) {
                // Notes whether the wait cursor is up while printing; printsLabelAndLogs expects "
                // (busy)", and PrintMac checks that the cursor is restored afterwards.
                const QCursor *cursor = QGuiApplication::overrideCursor();
                Events.append(
                    u"print: "_s + jobTitle +
                    (cursor && cursor->shape() == Qt::WaitCursor ? u" (busy)"_s : QString()));
                // Labels is raised before use, so the first label is label1.pdf and Pdf(n) finds
                // the nth label printed.
                const QString pdf = Dir.filePath(u"label%1.pdf"_s.arg(++Labels));
                const TLabelPrintResult result =
                    PrintMacLabelToPdf(pdf, jobTitle, label, beforeSent);
                // Appended only after the PDF page is written, so anything the window reports
                // after the page lands later in Events.
                Events.append(u"page sent"_s);
                return result;
            };
        services.Edition = EditionForBuild(u"0"_s);
        services.Title = title;
        Window = std::make_unique<TFormMain>(std::move(services));
    }

    // QVERIFY here returns only from this helper, so callers must check QTest::currentTestFailed
    // before going on.
    void ScanOneDevice(const QString &type = u"Marivolen Box 200"_s)
    {
        auto answer = MakeAnswer(u"10.77.0.10"_s, KnownType, u"box"_s, Mac);
        answer->Options[OptionSlot::TypeName] = TOptionValue::fromText(type);
        answer->Options[OptionSlot::FirmwareVersion] = TOptionValue::fromText(u"1.2.3"_s);
        TAnswerList answers;
        answers.push_back(std::move(answer));
        Window->show();
        Window->activateWindow();
        // Waits until the window is active so the F5 key click reaches it and starts a scan.
        QVERIFY(QTest::qWaitForWindowActive(Window.get()));
        QTest::keyClick(Window.get(), Qt::Key_F5);
        // Last() is the command F5 just created; delivering one answer and finishing leaves
        // exactly one device to print.
        TFakeLocatorCommand *scan = Commands.Last();
        QVERIFY(scan);
        scan->Deliver(answers);
        scan->Finish();
        QCOMPARE(Window->Devices().size(), 1);
    }

    void PrintMac()
    {
        auto *action = Window->findChild<QAction *>(u"ActionPrintMac"_s);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    QString Pdf(int label) const { return Dir.filePath(u"label%1.pdf"_s.arg(label)); }

    QTemporaryDir Dir;
    TFakeCommandFactory Commands;
    QStringList Events;
    int Labels = 0;
    // Declared last so it is destroyed first, while Dir, Commands and Events, which its callbacks
    // use, still exist.
    std::unique_ptr<TFormMain> Window;
};

// Splits on '\n' only, so CRLF lines keep their '\r': "a\r\nb\r\n" gives {"a\r", "b\r"}. The empty
// piece after the final newline is dropped, and an unreadable file gives an empty list.
QList<QByteArray> LogLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Runs `step` on the Options dialog once it is shown modally.
void OnOptionsDialog(const std::function<void(TOptionsForm &)> &step)
{
    // A zero timer fires only once the event loop runs, which here is inside the modal dialog's
    // own loop, so this must be called before the action opens the dialog.
    QTimer::singleShot(0, [step] {
        auto *form = qobject_cast<TOptionsForm *>(QApplication::activeModalWidget());
        QVERIFY(form);
        step(*form);
    });
}

} // namespace

class TestFormMainLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void printsLabelAndLogs();
    void duplicateWarnsAndStillPrints();
    void logFailureShownAfterPage();
    void utf16LogRefused();
    void noPrinterSaysSo();
    void optionsOk();
    void optionsCancel();

private:
    // Each test gets a fresh title, and settings are stored under the title, so values from one
    // test cannot leak into the next.
    QString NextTitle() { return u"marivolen-label-%1"_s.arg(++m_titles); }

    QTemporaryDir m_settingsDir;
    int m_titles = 0;
};

void TestFormMainLabel::initTestCase()
{
    QVERIFY(m_settingsDir.isValid());
    // Points user settings at the temporary folder for the whole run.
    SandboxUserSettings(m_settingsDir);
}

void TestFormMainLabel::printsLabelAndLogs()
{
    LabelWindow w(NextTitle());
    w.ScanOneDevice();
    if (QTest::currentTestFailed())
        return;
    const QString log = w.Dir.filePath(u"macs.txt"_s);
    w.Window->SetMacFileName(log);
    w.PrintMac();

    QCOMPARE(w.Events,
             (QStringList{u"print: "_s + w.Window->Title() + u' ' + MacText + u" (busy)"_s,
                          u"page sent"_s}));
    const TScan scan = ScanPdf(w.Pdf(1));
    QVERIFY2(scan.Error.isEmpty(), qPrintable(scan.Error));
    QCOMPARE(scan.Symbols, QStringList{u"CODE-128:"_s + MacText});
    const QList<QByteArray> lines = LogLines(log);
    // One print leaves three lines in the log; the third holds this device's entry.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(2).startsWith((MacText + u" | "_s).toLatin1()));
    QVERIFY(lines.at(2).contains("| Marivolen Box 200 "));
    // The trailing '\r' comes from the log's CRLF line ends, which LogLines keeps.
    QVERIFY(lines.at(2).endsWith("| v1.2.3    \r"));
}

void TestFormMainLabel::duplicateWarnsAndStillPrints()
{
    LabelWindow w(NextTitle());
    w.ScanOneDevice();
    if (QTest::currentTestFailed())
        return;
    const QString log = w.Dir.filePath(u"macs.txt"_s);
    w.Window->SetMacFileName(log);
    w.PrintMac();
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // Cleared so the second print's events are counted from zero: print, page sent, then the
    // warning.
    w.Events.clear();

    w.PrintMac();
    QCOMPARE(w.Events.size(), 3);
    QCOMPARE(w.Events.at(1), u"page sent"_s);
    QCOMPARE(w.Events.at(2), u"warning: MAC Address already in use!"_s);
    QCOMPARE(ScanPdf(w.Pdf(2)).Symbols, QStringList{u"CODE-128:"_s + MacText});
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The duplicate print must leave the log byte for byte as it was.
    QCOMPARE(file.readAll(), before);
}

// An empty path, a folder or an unwritable place: the label still comes out, and the reason
// follows once the page has gone and the cursor is back.
void TestFormMainLabel::logFailureShownAfterPage()
{
    LabelWindow w(NextTitle());
    w.ScanOneDevice();
    if (QTest::currentTestFailed())
        return;
    // The folder itself is given as the log path, so the log cannot be written there.
    w.Window->SetMacFileName(w.Dir.path());
    w.PrintMac();
    QCOMPARE(w.Events.size(), 3);
    QCOMPARE(w.Events.at(1), u"page sent"_s);
    QVERIFY2(w.Events.at(2).startsWith(u"error: The MAC log \""_s + w.Dir.path() +
                                       u"\" cannot be written: "_s),
             qPrintable(w.Events.at(2)));
    QCOMPARE(ScanPdf(w.Pdf(1)).Symbols, QStringList{u"CODE-128:"_s + MacText});
}

// A log an editor saved as UTF-16: the label comes out, the error box says why the log was not
// used, and the log keeps every byte.
void TestFormMainLabel::utf16LogRefused()
{
    LabelWindow w(NextTitle());
    w.ScanOneDevice();
    if (QTest::currentTestFailed())
        return;
    const QString log = w.Dir.filePath(u"macs.txt"_s);
    // A byte order mark FF FE followed by little-endian two-byte characters.
    const QByteArray before = QByteArray("\xFF\xFE", 2) + QByteArray("A\0d\0r\0\r\0\n\0", 10);
    {
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
    }
    w.Window->SetMacFileName(log);
    w.PrintMac();
    QCOMPARE(w.Events.size(), 3);
    QCOMPARE(w.Events.at(1), u"page sent"_s);
    QVERIFY2(w.Events.at(2).startsWith(u"error: The MAC log \""_s + log + u"\" is not used"_s) &&
                 w.Events.at(2).contains(u"UTF-16"_s),
             qPrintable(w.Events.at(2)));
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void TestFormMainLabel::noPrinterSaysSo()
{
    // With a printer installed, a real label would come out, so the test runs only on machines
    // with none.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("a printer is installed here");
    LabelWindow w(NextTitle(), true);
    w.ScanOneDevice();
    if (QTest::currentTestFailed())
        return;
    const QString log = w.Dir.filePath(u"macs.txt"_s);
    w.Window->SetMacFileName(log);
    w.PrintMac();
    QCOMPARE(w.Events,
             QStringList{u"error: No printer is installed: the label cannot be printed."_s});
    // Printing fails before anything is logged, so the log file is never created.
    QVERIFY(!QFile::exists(log));
}

void TestFormMainLabel::optionsOk()
{
    const QString title = NextTitle();
    WriteMacFileSetting(title, u"/old/macs.txt"_s);
    WriteLanguageSetting(title, u"es"_s);
    LabelWindow w(title);
    QCOMPARE(w.Window->MacFileName(), u"/old/macs.txt"_s);
    auto *action = w.Window->findChild<QAction *>(u"ActionOptions"_s);
    QVERIFY(action);

    // The technician is the login name until one is given.
    OnOptionsDialog([](TOptionsForm &form) {
        QCOMPARE(form.MacFileName(), u"/old/macs.txt"_s);
        QCOMPARE(form.Language(), u"es"_s);
        form.SetMacFileName(u"/no/such/folder/new.txt"_s);
        form.SetLanguage(u"fr"_s);
        QCOMPARE(form.Technician(), LoginName());
        form.SetMacFileName(u"/no/such/folder/new.txt"_s);
        form.SetTechnician(u"Ann Smith"_s);
        // Button2 is the dialog's OK button; the click ends the modal loop, and trigger returns
        // after it.
        QTest::mouseClick(form.findChild<QPushButton *>(u"Button2"_s), Qt::LeftButton);
    });
    action->trigger();
    // The path is taken although its folder does not exist; nothing checks it on OK.
    QCOMPARE(w.Window->MacFileName(), u"/no/such/folder/new.txt"_s);
    QCOMPARE(ReadMacFileSetting(title).Path, u"/no/such/folder/new.txt"_s);
    // Kept for the next start; the window stays in the language it started in.
    QCOMPARE(ReadLanguageSetting(title), u"fr"_s);
    QCOMPARE(ReadTechnicianSetting(title), u"Ann Smith"_s);

    // OK with the path unchanged writes it again.
    OpenProperties(title)->remove(MacFileValueName.toString());
    QCOMPARE(ReadMacFileSetting(title).Path, QString());
    OnOptionsDialog([](TOptionsForm &form) {
        QTest::mouseClick(form.findChild<QPushButton *>(u"Button2"_s), Qt::LeftButton);
    });
    action->trigger();
    QCOMPARE(ReadMacFileSetting(title).Path, u"/no/such/folder/new.txt"_s);
}

void TestFormMainLabel::optionsCancel()
{
    const QString title = NextTitle();
    WriteMacFileSetting(title, u"/old/macs.txt"_s);
    LabelWindow w(title);
    // Changed behind the window's back: Cancel must not write the window's value over it.
    WriteMacFileSetting(title, u"/elsewhere.txt"_s);
    OnOptionsDialog([](TOptionsForm &form) {
        form.SetMacFileName(u"/typed.txt"_s);
        form.SetLanguage(u"it"_s);
        form.SetTechnician(u"Typed Name"_s);
        // Button1 is Cancel; every value typed above must be dropped.
        QTest::mouseClick(form.findChild<QPushButton *>(u"Button1"_s), Qt::LeftButton);
    });
    w.Window->findChild<QAction *>(u"ActionOptions"_s)->trigger();
    QCOMPARE(w.Window->MacFileName(), u"/old/macs.txt"_s);
    QCOMPARE(ReadMacFileSetting(title).Path, u"/elsewhere.txt"_s);
    // Language was never written for this title, so it reads back empty; the technician falls back
    // to the login name.
    QCOMPARE(ReadLanguageSetting(title), QString());
    QCOMPARE(ReadTechnicianSetting(title), LoginName());
}

// Creates the application object that the windows and the modal dialog need and runs each slot in
// order.
QTEST_MAIN(TestFormMainLabel)
#include "test_formmainlabel.moc"
