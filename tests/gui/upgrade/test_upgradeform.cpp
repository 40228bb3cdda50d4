// The upgrade dialog over a fake worker: the Ready state, the file rules by device type, the
// warning before them, the Running and Waiting states and how an upload's end is reported.
#include "../mainwindow/fakelocatorcommand.h"

#include "core/branding/edition.h"
#include "core/devices/hiddenprocess.h"
#include "gui/config/ipedit.h"
#include "gui/upgrade/upgradeform.h"
#include "gui/widgets/filenameedit.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

using namespace Qt::StringLiterals;

using Kind = TFakeLocatorCommand::Kind;

namespace {

// The device types used for each upload path; rules_data and warning_data pair them with accepted
// and refused files, and TypeUnknown is a type for which pressing Upgrade runs nothing at all.
constexpr quint32 TypeTftp = 0x08050200;        // upgrade method 2
constexpr quint32 TypeFtpFirmware = 0x04030200; // 3
constexpr quint32 TypeFtpConfig = 0x10030300;   // 5
constexpr quint32 TypeArchive = 0x11000400;     // 6
constexpr quint32 TypeArchive7 = 0x00000101;    // 7
constexpr quint32 TypeUnknown = 0x12345678;

// DeviceIp is written out in the expected error texts of workerEnd_data, so changing it means
// changing those strings too.
const QString DeviceIp = u"10.77.9.1"_s;
// The local address on which the device answered.
const QString PcIp = u"10.77.0.1"_s;

// Builds a minimal device with only its address, the local address it answered on and the device
// type option set; rules checks that the worker's Host and SendAddresses come from exactly these
// fields.
TInfo deviceOf(quint32 type)
{
    TInfo device;
    device.IPAddress = DeviceIp;
    device.LocalIP = PcIp;
    device.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(type);
    return device;
}

// The outcome of a normal end, acknowledged and finished with no error, after which the dialog
// closes without an error box (workerEnd's ok_finished row expects only "arp" and "create").
TCommandOutcome finished()
{
    TCommandOutcome outcome;
    outcome.Acknowledged = true;
    outcome.Finished = true;
    return outcome;
}

// Succeeds only if the file opened and the whole buffer was written; the default four bytes are
// enough where only the file's existence matters, while rules passes a configuration list's lines
// as content.
bool makeFile(const QString &path, const QByteArray &content = "data")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// True only while an override cursor is set and it is the wait cursor; the other tests check that
// no override cursor is left at all.
bool waitCursorShown()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// Counts the close button as shown when the native window's flags are not customised at all, or
// are customised but keep the close-button hint; running expects it hidden during an upload and
// shown again afterwards.
bool closeButtonShown(const QWidget &window)
{
    const Qt::WindowFlags flags = window.windowHandle()->flags();
    return !flags.testFlag(Qt::CustomizeWindowHint) || flags.testFlag(Qt::WindowCloseButtonHint);
}

} // namespace

// The dialog over fakes; Events records, in order, what it did: "arp", "warning", "create" and
// "error: <text>" (with whether the dialog was still shown).
class TUpgradeHarness
{
public:
    // Each service appends its event before doing its work, so a test can compare Events against
    // the exact order of the dialog's steps.
    TUpgradeHarness()
    {
        TUpgradeFormServices services;
        // Every creation attempt is logged, including in noWorker where the factory has Fail set,
        // so "create" comes before the error there.
        services.CreateCommand = [this, factory = Commands.Factory()] {
            Events.append(u"create"_s);
            return factory();
        };
        // Only the ARP flush command is logged as "arp"; any other program shows up as "run: "
        // plus its name. The returned RunError, empty by default, tells the dialog whether the
        // process started.
        services.RunProcess = [this](const QString &program, const QStringList &arguments) {
            const TCommandLine flush = ArpFlushCommand();
            Events.append(program == flush.Program && arguments == flush.Arguments
                              ? u"arp"_s
                              : u"run: "_s + program);
            return RunError;
        };
        // ErrorWhileShown gets one entry per error box, recording whether the dialog was still
        // visible; workerEnd requires a single true entry.
        services.ShowError = [this](const QString &text) {
            Events.append(u"error: "_s + text);
            ErrorWhileShown.append(Form->isVisible());
        };
        // ConfirmAnswer false stands for the user turning back at the warning.
        services.ConfirmWarning = [this] {
            Events.append(u"warning"_s);
            return ConfirmAnswer;
        };
        // The services hold this, so the harness must stay in place for as long as the form lives;
        // Form is a member and goes away with it.
        Form = std::make_unique<TUpgradeForm>(std::move(services));
    }

    // Execute for the device, with `inside` run in the dialog's modal loop. A dialog left open
    // is ended afterwards: an upload by its fake worker's end, anything else by Cancel.
    bool Run(const TInfo &device, const std::function<void()> &inside)
    {
        // A zero timer fires only once an event loop runs, here Execute's modal loop, so inside()
        // sees the shown dialog; ran reveals whether the loop was ever entered.
        bool ran = false;
        QTimer::singleShot(0, Form.get(), [&] {
            ran = true;
            inside();
            // An upload still running is ended normally through the last fake worker, and an open
            // dialog in Ready is cancelled, so Execute returns whatever inside() did.
            if (TFakeLocatorCommand *command = Commands.Last(); Form->IsRunning() && command)
                command->Finish(finished());
            else if (Form->isVisible())
                Form->reject();
        });
        // Execute blocks until the dialog closes. Per the test rows it returns true once a known
        // device type got past the warning, even if the file was then refused and the user
        // cancelled, and false on a plain cancel, a declined warning or an unknown type.
        const bool result = Form->Execute(device);
        if (!ran)
            qWarning("the dialog was not shown");
        return result;
    }

    // Looks a child up by object name and type; it yields null when no child of that type has that
    // name.
    template <typename T> T *Child(const char *name) const
    {
        return Form->findChild<T *>(QString::fromLatin1(name));
    }
    TFileNameEdit *FileEdit() const { return Child<TFileNameEdit>("UpgradeFile"); }
    QPushButton *UpgradeBtn() const { return Child<QPushButton>("UpgradeBtn"); }
    QPushButton *CancelBtn() const { return Child<QPushButton>("CancelBtn"); }

    // Chooses the file and presses Upgrade.
    void Upgrade(const QString &fileName)
    {
        // Sets the name directly instead of typing it; typingEnablesUpgrade covers the keystroke
        // path.
        FileEdit()->SetFileName(fileName);
        QTest::mouseClick(UpgradeBtn(), Qt::LeftButton);
    }

    // Last is the most recently created fake worker, and Created counts the creations.
    TFakeCommandFactory Commands;
    QStringList Events;
    QList<bool> ErrorWhileShown;
    bool ConfirmAnswer = true;
    // Left empty, the flush process counts as started; arpFlushCannotStart sets a text to make it
    // fail.
    std::optional<QString> RunError;
    std::unique_ptr<TUpgradeForm> Form;
};

class TestUpgradeForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void layout();
    void readyState();
    void typingEnablesUpgrade();
    void browse();
    void upgradeFilesFilterIgnoresCase_data();
    void upgradeFilesFilterIgnoresCase();
    void rules_data();
    void rules();
    void warning_data();
    void warning();
    void running();
    void workerEnd_data();
    void workerEnd();
    void arpFlushCannotStart();
    void noWorker();

private:
    // One folder serves every test of this object, so files made by earlier tests remain; each
    // test still makes the files it relies on.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

void TestUpgradeForm::init()
{
    // Qt Test runs init before every test function; the edition is reset here because warning
    // changes FirmwareWarning, and the rules rows expect no warning event under this edition.
    QVERIFY(m_dir.isValid());
    SetEdition(EditionForBuild(u"0"_s));
}

void TestUpgradeForm::layout()
{
    TUpgradeHarness h;
    QCOMPARE(h.Form->windowTitle(), u"Upgrade"_s);
    QCOMPARE(h.Form->size(), QSize(436, 129));
    auto *box = h.Child<QWidget>("GroupBox1");
    // Child offsets are measured from the group box's contents rectangle, so they hold whatever
    // margins the box's frame and title take.
    const QPoint origin = box->contentsRect().topLeft();
    QCOMPARE(box->geometry(), QRect(6, 8, 425, 81));
    QCOMPARE(h.FileEdit()->geometry(), QRect(origin + QPoint(118, 10), QSize(266, 23)));
    QCOMPARE(h.FileEdit()->BrowseButton()->width(), 23);
    auto *address = h.Child<TIPEdit>("AddressEdit");
    QCOMPARE(address->parentWidget(), box);
    QCOMPARE(address->pos(), origin + QPoint(118, 34));
    QVERIFY(address->ReadOnly());
    QCOMPARE(h.Child<QLabel>("Label1")->pos(), origin + QPoint(14, 14));
    QCOMPARE(h.Child<QLabel>("Label2")->pos(), origin + QPoint(14, 38));
    QCOMPARE(h.CancelBtn()->geometry(), QRect(276, 100, 75, 25));
    QCOMPARE(h.UpgradeBtn()->geometry(), QRect(350, 100, 75, 25));
    QCOMPARE(h.Child<QLabel>("WaitLabel")->text(), u"Waiting end of programming ..."_s);
    QCOMPARE(h.Child<QProgressBar>("ProgressBar")->geometry(), QRect(8, 109, 250, 4));
    QCOMPARE(h.Child<QLabel>("FileLabel")->geometry(), QRect(8, 95, 250, 15));
}

// Opening shows the device's address and the last file, the file edit has the focus, the
// progress controls are hidden; the file and the dialog's folder survive from use to use.
void TestUpgradeForm::readyState()
{
    const QString firmware = path(u"fw.bin"_s);
    QVERIFY(makeFile(firmware));
    TUpgradeHarness h;
    const bool cancelled = h.Run(deviceOf(TypeTftp), [&] {
        // Focus is given only after the dialog is shown and events are processed, hence the
        // polling compare.
        QTRY_COMPARE(QApplication::focusWidget(), h.FileEdit()->Edit());
        QCOMPARE(h.Child<TIPEdit>("AddressEdit")->Text(), DeviceIp);
        QVERIFY(!h.UpgradeBtn()->isEnabled());
        for (const char *name : {"FileLabel", "WaitLabel", "ProgressBar"})
            QVERIFY2(!h.Child<QWidget>(name)->isVisible(), name);
        h.FileEdit()->SetFileName(firmware);
        QVERIFY(h.UpgradeBtn()->isEnabled());
        // The dialog's folder is the chosen file's folder with a trailing slash.
        QCOMPARE(h.FileEdit()->InitialDir(), m_dir.path() + u'/');
        QTest::mouseClick(h.CancelBtn(), Qt::LeftButton);
    });
    // Cancel makes Execute return false and hides the dialog.
    QVERIFY(!cancelled);
    QVERIFY(!h.Form->isVisible());

    TInfo other = deviceOf(TypeTftp);
    other.IPAddress = u"10.77.9.2"_s;
    // The same form is reused: the file name and folder chosen in the first run carry over to the
    // next device.
    h.Run(other, [&] {
        QCOMPARE(h.FileEdit()->FileName(), firmware);
        QCOMPARE(h.FileEdit()->InitialDir(), m_dir.path() + u'/');
        QCOMPARE(h.Child<TIPEdit>("AddressEdit")->Text(), u"10.77.9.2"_s);
        QVERIFY(h.UpgradeBtn()->isEnabled());
        // Escape is Cancel while nothing runs.
        QTest::keyClick(h.Form.get(), Qt::Key_Escape);
        QVERIFY(!h.Form->isVisible());
    });
    // A name without a folder leaves the dialog's folder empty.
    h.FileEdit()->SetFileName(u"fw.bin"_s);
    // Checked after the dialog closed, so it is a property of the file edit and not of the open
    // dialog.
    QCOMPARE(h.FileEdit()->InitialDir(), QString());
}

// Upgrade becomes available at the very keystroke that completes the name of an existing
// file, and not for the folder on the way there; Enter in the name is Upgrade.
void TestUpgradeForm::typingEnablesUpgrade()
{
    const QString firmware = path(u"fw.bin"_s);
    QVERIFY(makeFile(firmware));
    TUpgradeHarness h;
    h.Run(deviceOf(TypeTftp), [&] {
        QLineEdit *edit = h.FileEdit()->Edit();
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        edit->clear();
        // Typing one character at a time, the button must be enabled exactly when the text equals
        // the existing file: the full folder path on the way is an existing folder yet leaves it
        // disabled, and only the final "n" of fw.bin enables it.
        for (const QChar c : firmware) {
            QTest::keyClicks(edit, QString(c));
            QCOMPARE(h.UpgradeBtn()->isEnabled(), edit->text() == firmware);
        }
        QVERIFY(h.UpgradeBtn()->isEnabled());
        QTest::keyClick(edit, Qt::Key_Backspace);
        QVERIFY(!h.UpgradeBtn()->isEnabled());
        // Enter does nothing until the name is complete, then it is Upgrade.
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(h.Form->isVisible());
        QCOMPARE(h.Commands.Created(), 0);
        // Retyping the last character completes the name again, and Return then starts exactly one
        // upload.
        QTest::keyClicks(edit, firmware.right(1));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(h.Commands.Created(), 1);
        QVERIFY(h.Form->IsRunning());
    });
}

void TestUpgradeForm::browse()
{
    TUpgradeHarness h;
    QVERIFY(makeFile(path(u"fw.bin"_s)));
    h.FileEdit()->SetFileName(path(u"fw.bin"_s));
    QString seen;
    // The zero timer fires inside the file dialog's own modal loop opened by the browse click,
    // records what that dialog shows and rejects it so the click returns.
    QTimer::singleShot(0, h.Form.get(), [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            seen = u"no file dialog"_s;
            return;
        }
        seen = dialog->windowTitle() + u'|' + dialog->nameFilters().join(u'|') + u'|' +
               dialog->selectedNameFilter() + u'|' + dialog->directory().path();
        dialog->reject();
    });
    QTest::mouseClick(h.FileEdit()->BrowseButton(), Qt::LeftButton);
    // Each filter entry is its display text followed by a further parenthesised group of patterns;
    // only the display part is checked here.
    const QStringList filters = h.FileEdit()->NameFilters();
    QCOMPARE(filters.size(), 2);
    QVERIFY(filters.at(0).startsWith(u"Upgrade files (*.bin;*.cfg;*.gz;*.zip) ("_s));
    QVERIFY(filters.at(1).startsWith(u"All files (*.*) ("_s));
    // The chosen entry shows its text, without the patterns that do the matching.
    QCOMPARE(seen, u"Choose the upgrade file|"_s + filters.join(u'|') +
                       u"|Upgrade files (*.bin;*.cfg;*.gz;*.zip)|"_s + m_dir.path());
}

void TestUpgradeForm::upgradeFilesFilterIgnoresCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("listed");
    // Case variants of each extension must be listed, while image.bin.bak must not, since a
    // wildcard has to cover the whole name.
    QTest::newRow("ok_lower") << u"firmware.bin"_s << true;
    QTest::newRow("ok_upper") << u"FIRMWARE.BIN"_s << true;
    QTest::newRow("ok_mixed_cfg") << u"Set.Cfg"_s << true;
    QTest::newRow("ok_gz") << u"update.tar.GZ"_s << true;
    QTest::newRow("ok_zip") << u"UPDATE.zip"_s << true;
    QTest::newRow("error_txt") << u"notes.txt"_s << false;
    QTest::newRow("error_bak") << u"image.bin.bak"_s << false;
}

// The upgrade files' patterns match in any case even where name filters are case-sensitive.
void TestUpgradeForm::upgradeFilesFilterIgnoresCase()
{
    QFETCH(QString, name);
    QFETCH(bool, listed);
    TUpgradeHarness h;
    // Qt matches a filter with the patterns of its last parenthesised group.
    static const QRegularExpression lastGroup(uR"(\(([^()]*)\)$)"_s);
    const QRegularExpressionMatch match = lastGroup.match(h.FileEdit()->NameFilters().at(0));
    QVERIFY(match.hasMatch());
    bool matched = false;
    // A name counts as listed if any single pattern matches it; the wildcards are forced
    // case-sensitive, so upper-case names pass only if the patterns themselves cover them.
    for (const QString &pattern : match.captured(1).split(u' ', Qt::SkipEmptyParts))
        matched |=
            QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive).match(name).hasMatch();
    QCOMPARE(matched, listed);
}

void TestUpgradeForm::rules_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QString>("file");
    // For a configuration list: its lines, and the listed files that exist.
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("error");

    const auto none = int(Kind::None);
    // Kind::None means no worker was prepared; a non-empty error column is the exact text of the
    // only event expected.
    QTest::newRow("ok_tftp_upper_case") << TypeTftp << u"FIRMWARE.BIN"_s << QByteArray()
                                        << QStringList() << int(Kind::TftpUpgrade) << QString();
    QTest::newRow("error_tftp_no_extension") << TypeTftp << u"firmware"_s << QByteArray()
                                             << QStringList() << none << u"File must be *.bin"_s;
    QTest::newRow("error_tftp_bin_bak") << TypeTftp << u"image.bin.bak"_s << QByteArray()
                                        << QStringList() << none << u"File must be *.bin"_s;
    QTest::newRow("ok_ftp_image_substring") << TypeFtpFirmware << u"my-image.bin"_s << QByteArray()
                                            << QStringList() << int(Kind::FtpUpgrade) << QString();
    QTest::newRow("ok_ftp_rom_substring_upper")
        << TypeFtpFirmware << u"XROM.BIN"_s << QByteArray() << QStringList()
        << int(Kind::FtpUpgrade) << QString();
    QTest::newRow("error_ftp_plain_bin")
        << TypeFtpFirmware << u"firmware.bin"_s << QByteArray() << QStringList() << none
        << u"File must be *.image.bin or *.rom.bin"_s;
    QTest::newRow("error_ftp_zip") << TypeFtpFirmware << u"update.zip"_s << QByteArray()
                                   << QStringList() << none << u"File must be *.bin or *.cfg"_s;
    // For a configuration list the upgrade file holds the list's lines and present lists the files
    // created next to it; the missing row checks that a last line without a newline is still read
    // as a file name.
    QTest::newRow("ok_ftp_list") << TypeFtpConfig << u"set.cfg"_s << QByteArray("a.dat\nb.dat\n")
                                 << QStringList{u"a.dat"_s, u"b.dat"_s} << int(Kind::FtpConfig)
                                 << QString();
    QTest::newRow("error_ftp_list_trailing_missing")
        << TypeFtpConfig << u"set.cfg"_s << QByteArray("a.dat\nmissing.dat")
        << QStringList{u"a.dat"_s} << none << u"File missing.dat not found!"_s;
    // Both listed files exist here, so the refusal comes only from the second name, whose bytes
    // decode to a name Latin-1 cannot encode.
    QTest::newRow("error_ftp_list_name_not_latin1")
        << TypeFtpConfig << u"set.cfg"_s << QByteArray("a.dat\n\xd1\x84.dat\n")
        << QStringList{u"a.dat"_s, u"\u0444.dat"_s} << none
        << u"The file name \"\u0444.dat\" cannot be sent to the device: the device's code page "
           u"(Latin-1) cannot write it."_s;
    QTest::newRow("ok_archive_gz") << TypeArchive << u"update.tar.gz"_s << QByteArray()
                                   << QStringList() << int(Kind::FtpArchive) << QString();
    QTest::newRow("ok_archive_zip_upper") << TypeArchive7 << u"UPDATE.ZIP"_s << QByteArray()
                                          << QStringList() << int(Kind::FtpArchive) << QString();
    QTest::newRow("error_archive_bin") << TypeArchive << u"update.bin"_s << QByteArray()
                                       << QStringList() << none << u"File must be *.zip or *.gz"_s;
}

// A refused file leaves the dialog in Ready with an error box and nothing run; an accepted one
// flushes the ARP cache, then starts the command its device type takes. Either way Execute
// returns true.
void TestUpgradeForm::rules()
{
    QFETCH(quint32, type);
    QFETCH(QString, file);
    QFETCH(QByteArray, list);
    QFETCH(QStringList, present);
    QFETCH(int, kind);
    QFETCH(QString, error);

    // The upgrade file holds the list when the row has one, and "data" otherwise.
    QVERIFY(makeFile(path(file), list.isEmpty() ? QByteArray("data") : list));
    for (const QString &name : std::as_const(present))
        QVERIFY(makeFile(path(name)));

    TUpgradeHarness h;
    const bool started = h.Run(deviceOf(type), [&] {
        h.Upgrade(path(file));
        if (!error.isEmpty()) {
            QCOMPARE(h.Events, QStringList{u"error: "_s + error});
            QVERIFY(h.Form->isVisible());
            QVERIFY(!h.Form->IsRunning());
            QVERIFY(h.UpgradeBtn()->isEnabled());
            QVERIFY(h.CancelBtn()->isEnabled());
            QVERIFY(!QGuiApplication::overrideCursor());
            QTest::mouseClick(h.CancelBtn(), Qt::LeftButton);
            return;
        }
        // The ARP cache is flushed before the worker is created; the event order enforces this.
        QCOMPARE(h.Events, (QStringList{u"arp"_s, u"create"_s}));
        TFakeLocatorCommand *command = h.Commands.Last();
        QVERIFY(command);
        QCOMPARE(int(command->Prepared), kind);
        QCOMPARE(command->Prepares, 1);
        QCOMPARE(command->Starts, 1);
        QCOMPARE(command->Host, DeviceIp);
        // The worker sends to the local address the device answered on, not to the device's own
        // address.
        QCOMPARE(command->SendAddresses, QStringList{PcIp});
        QCOMPARE(command->FileName, path(file));
        // A list's files go to the worker as they were checked, in the list's order.
        QStringList files;
        for (const QString &name : std::as_const(present))
            files << path(name);
        // Rows without a list have no present files, so the worker's Files must be empty for them.
        QCOMPARE(command->Files, files);
        command->Finish(finished());
    });
    QVERIFY(started);
    QVERIFY(!h.Form->isVisible());
    // After an accepted file exactly two events occurred: Finish added no error box.
    if (error.isEmpty())
        QCOMPARE(h.Events.size(), 2);
}

void TestUpgradeForm::warning_data()
{
    QTest::addColumn<bool>("firmwareWarning");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("started");

    const QString refused = u"error: File must be *.bin"_s;
    QTest::newRow("ok_no_warning_in_edition")
        << false << TypeTftp << u"fw.bin"_s << false << QStringList{u"arp"_s, u"create"_s} << true;
    QTest::newRow("ok_warning_then_upgrade")
        << true << TypeTftp << u"fw.bin"_s << true
        << QStringList{u"warning"_s, u"arp"_s, u"create"_s} << true;
    QTest::newRow("error_warning_return")
        << true << TypeTftp << u"fw.bin"_s << false << QStringList{u"warning"_s} << false;
    // The file is looked at only once the user has gone past the warning.
    QTest::newRow("error_wrong_file_after_warning")
        << true << TypeTftp << u"fw.txt"_s << true << QStringList{u"warning"_s, refused} << true;
    QTest::newRow("error_wrong_file_warning_return")
        << true << TypeTftp << u"fw.txt"_s << false << QStringList{u"warning"_s} << false;
    // A type the table does not know: no warning, no message, nothing run.
    QTest::newRow("error_unknown_type_never_warns")
        << true << TypeUnknown << u"fw.bin"_s << true << QStringList() << false;
    QTest::newRow("error_unknown_type_no_warning_edition")
        << false << TypeUnknown << u"fw.bin"_s << true << QStringList() << false;
}

// Runs under an edition with FirmwareWarning set per row; init restores the default edition before
// the next test.
void TestUpgradeForm::warning()
{
    QFETCH(bool, firmwareWarning);
    QFETCH(quint32, type);
    QFETCH(QString, file);
    QFETCH(bool, confirm);
    QFETCH(QStringList, events);
    QFETCH(bool, started);

    TEditionSettings edition = EditionForBuild(u"0"_s);
    edition.FirmwareWarning = firmwareWarning;
    SetEdition(edition);
    QVERIFY(makeFile(path(file)));

    TUpgradeHarness h;
    h.ConfirmAnswer = confirm;
    const bool result = h.Run(deviceOf(type), [&] {
        h.Upgrade(path(file));
        // The warning comes first; the file check and the ARP flush happen only if the user goes
        // on.
        QCOMPARE(h.Events, events);
        // Unless an upload started, the dialog is still in Ready.
        if (!h.Form->IsRunning()) {
            QVERIFY(h.Form->isVisible());
            QVERIFY(h.UpgradeBtn()->isEnabled());
        }
    });
    // Execute's result follows the started column: false both when the warning is declined and
    // when the type is unknown.
    QCOMPARE(result, started);
}

// While the upload runs the dialog cannot be closed and shows the worker's progress; the done
// report turns it to the waiting text.
void TestUpgradeForm::running()
{
    QVERIFY(makeFile(path(u"fw.bin"_s)));
    TUpgradeHarness h;
    auto *fileLabel = h.Child<QLabel>("FileLabel");
    auto *waitLabel = h.Child<QLabel>("WaitLabel");
    auto *progress = h.Child<QProgressBar>("ProgressBar");
    const bool started = h.Run(deviceOf(TypeTftp), [&] {
        h.Upgrade(path(u"fw.bin"_s));
        QVERIFY(h.Form->IsRunning());
        QVERIFY(!h.UpgradeBtn()->isEnabled());
        QVERIFY(!h.CancelBtn()->isEnabled());
        QVERIFY(waitCursorShown());
        QVERIFY(!closeButtonShown(*h.Form));

        // Escape and close() are both refused while uploading; close() returning false shows the
        // refusal.
        QTest::keyClick(h.Form.get(), Qt::Key_Escape);
        QVERIFY(!h.Form->close());
        QVERIFY(h.Form->isVisible());

        TFakeLocatorCommand *command = h.Commands.Last();
        QVERIFY(command);
        // A progress report that is not done shows the file label and the bar at its percentage
        // and keeps the waiting text hidden.
        command->OnProgress(u"fw.bin"_s, 40, false);
        QVERIFY(fileLabel->isVisible());
        QCOMPARE(fileLabel->text(), u"fw.bin"_s);
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->value(), 40);
        QVERIFY(!waitLabel->isVisible());

        // A name the device listed is shown as it is, never as markup.
        command->OnProgress(u"Deleting <b>x</b>"_s, 40, false);
        QCOMPARE(fileLabel->textFormat(), Qt::PlainText);
        QCOMPARE(fileLabel->text(), u"Deleting <b>x</b>"_s);

        // The done report swaps the bar for the waiting text while the run continues, so the
        // dialog keeps waiting for the worker's Finish.
        command->OnProgress(u"fw.bin"_s, 100, true);
        QVERIFY(!fileLabel->isVisible());
        QVERIFY(!progress->isVisible());
        QVERIFY(waitLabel->isVisible());
        QVERIFY(h.Form->IsRunning());

        // Finish closes the dialog from within the call.
        command->Finish(finished());
        QVERIFY(!h.Form->isVisible());
    });
    QVERIFY(started);
    // After the run everything in Ready is restored: buttons enabled, no override cursor, close
    // button back, progress controls hidden.
    QVERIFY(!h.Form->IsRunning());
    QVERIFY(h.UpgradeBtn()->isEnabled());
    QVERIFY(h.CancelBtn()->isEnabled());
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(closeButtonShown(*h.Form));
    QVERIFY(!fileLabel->isVisible());
    QVERIFY(!progress->isVisible());

    // The next use starts without the waiting text.
    h.Run(deviceOf(TypeTftp), [&] { QVERIFY(!waitLabel->isVisible()); });
}

void TestUpgradeForm::workerEnd_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("acknowledged");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("error");

    QTest::newRow("ok_finished") << int(Kind::TftpUpgrade) << true << true << QString()
                                 << QString();
    QTest::newRow("error_not_acknowledged")
        << int(Kind::TftpUpgrade) << false << false << QString()
        << u"The device at 10.77.9.1 did not acknowledge the upload request: nothing was sent."_s;
    // Acknowledged but not finished with no failure message: the error names the file and says the
    // end was not confirmed.
    QTest::newRow("error_archive_close_unconfirmed")
        << int(Kind::FtpArchive) << true << false << QString()
        << u"update.zip was sent, but the device at 10.77.9.1 did not confirm the end of the "
           u"upload."_s;
    // With a message set, the error box shows that message as it is instead of the acknowledgement
    // texts.
    QTest::newRow("error_connection")
        << int(Kind::TftpUpgrade) << true << false << u"Connection Error: timed out"_s
        << u"Connection Error: timed out"_s;
}

// However the upload ends, the dialog closes and Execute returns true; a device that did not
// take or confirm the upload, or a failure, is told in an error box while the dialog is shown.
void TestUpgradeForm::workerEnd()
{
    QFETCH(int, kind);
    QFETCH(bool, acknowledged);
    QFETCH(bool, finished);
    QFETCH(QString, failure);
    QFETCH(QString, error);

    // Archive rows use a .zip on an archive device and the others fw.bin on a TFTP device, so the
    // file rules accept both.
    const bool archive = kind == int(Kind::FtpArchive);
    const QString file = path(archive ? u"update.zip"_s : u"fw.bin"_s);
    QVERIFY(makeFile(file));
    TUpgradeHarness h;
    const bool started = h.Run(deviceOf(archive ? TypeArchive : TypeTftp), [&] {
        h.Upgrade(file);
        TFakeLocatorCommand *command = h.Commands.Last();
        QVERIFY(command);
        QCOMPARE(int(command->Prepared), kind);
        TCommandOutcome outcome;
        outcome.Command =
            archive ? LocatorCommandCode::FtpArchive : LocatorCommandCode::TftpUpgrade;
        outcome.Acknowledged = acknowledged;
        outcome.Finished = finished;
        if (!failure.isEmpty()) {
            // A failure carries an error code and text plus the message the error box is expected
            // to show.
            outcome.Error = TDisplayError{5, u"timed out"_s};
            outcome.Message = failure;
        }
        command->Finish(outcome);
    });
    QVERIFY(started);
    QVERIFY(!h.Form->isVisible());
    // Every ending starts with the flush and the creation; only failing ends add one error box.
    const QStringList expected = error.isEmpty()
                                     ? QStringList{u"arp"_s, u"create"_s}
                                     : QStringList{u"arp"_s, u"create"_s, u"error: "_s + error};
    QCOMPARE(h.Events, expected);
    if (!error.isEmpty())
        QCOMPARE(h.ErrorWhileShown, QList<bool>{true});
    QVERIFY(!QGuiApplication::overrideCursor());
}

// A flush tool that cannot be started: on Windows, where arp.exe always exists, an error box
// and nothing sent; elsewhere the device most likely kept its address, so the upload goes on.
void TestUpgradeForm::arpFlushCannotStart()
{
    QVERIFY(makeFile(path(u"fw.bin"_s)));
    TUpgradeHarness h;
    h.RunError = u"No such file or directory"_s;
    h.Run(deviceOf(TypeTftp), [&] {
        h.Upgrade(path(u"fw.bin"_s));
#ifdef Q_OS_WIN
        QCOMPARE(
            h.Events,
            (QStringList{u"arp"_s,
                         u"error: The ARP cache was not flushed: No such file or directory"_s}));
        QVERIFY(!h.Form->IsRunning());
        QVERIFY(h.UpgradeBtn()->isEnabled());
        QVERIFY(h.CancelBtn()->isEnabled());
#else
        QCOMPARE(h.Events, (QStringList{u"arp"_s, u"create"_s}));
        QVERIFY(h.Form->IsRunning());
#endif
    });
}

void TestUpgradeForm::noWorker()
{
    QVERIFY(makeFile(path(u"fw.bin"_s)));
    TUpgradeHarness h;
    // With Fail set the factory yields no usable worker, so the dialog reports it and returns to
    // Ready with its close button.
    h.Commands.Fail = true;
    const bool started = h.Run(deviceOf(TypeTftp), [&] {
        h.Upgrade(path(u"fw.bin"_s));
        QCOMPARE(h.Events, (QStringList{u"arp"_s, u"create"_s,
                                        u"error: The upload could not be started."_s}));
        QVERIFY(!h.Form->IsRunning());
        QVERIFY(h.UpgradeBtn()->isEnabled());
        QVERIFY(h.CancelBtn()->isEnabled());
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(closeButtonShown(*h.Form));
    });
    // Execute still returns true even though nothing was uploaded.
    QVERIFY(started);
}

// QTEST_MAIN creates the QApplication the widgets and the modal loops need.
QTEST_MAIN(TestUpgradeForm)
#include "test_upgradeform.moc"
