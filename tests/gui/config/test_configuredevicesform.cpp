// The "Configure devices" dialog over fake locator commands: which fields it offers, the
// preview and its checks, Apply refused while anything is flagged, and the outcome of each row
// after the rescan, saved as a report.
#include "../mainwindow/fakelocatorcommand.h"

#include "core/config/bulkreport.h"
#include "core/locator/locatordatagram.h"
#include "core/locator/optionaccess.h"
#include "gui/config/configuredevicesform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Device type codes used as given; the rows of fieldsFollowTheSelectedTypes_data show a field
// offered only when every selected type has it: WebType with PortType shows the port but not
// access, and the code 257 shows neither.
constexpr quint32 WebType = 0x04030200;
constexpr quint32 PortType = 0x08050200;

TInfo device(int n, const QString &ip, quint32 type = WebType)
{
    TInfo d;
    d.MAC = 0x0050'C230'0000ULL + quint64(n);
    d.Source = MakeMacForm(d.MAC);
    d.IPAddress = ip;
    d.LocalIP = u"10.77.0.1"_s;
    d.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(type);
    d.Options[OptionSlot::DeviceName] = TOptionValue::fromText(u"unit %1"_s.arg(n));
    d.Options[OptionSlot::IPAddress] = TOptionValue::fromU32(TextToIP(ip));
    d.Options[OptionSlot::SubnetMask] = TOptionValue::fromU32(0xFFFFFF00);
    d.Options[OptionSlot::Gateway] = TOptionValue::fromU32(TextToIP(u"192.168.0.1"_s));
    return d;
}

// The answer a device gives the rescan, with the settings it holds, from the address it holds.
std::unique_ptr<TLocatorAnswer> answerOf(const TInfo &d, const TOptions &options)
{
    // PeerIP comes from the options passed in, not from d.IPAddress, so answering with the sent
    // settings puts the device at its new address, while answering with its own Options keeps it
    // at the old one.
    auto a = std::make_unique<TLocatorAnswer>();
    a->Source = d.Source;
    a->MAC = d.MAC;
    a->PeerIP = GetOptionAddress(options[OptionSlot::IPAddress]);
    a->Options = options;
    return a;
}

} // namespace

// Drives TConfigureDevicesForm through its named child widgets and public calls; the run tests
// swap its command factory for fakes so each command can be inspected and finished by hand.
class TestConfigureDevicesForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldsFollowTheSelectedTypes_data();
    void fieldsFollowTheSelectedTypes();
    void previewFlagsAndApplyRefused();
    void rememberedAddressFlagged();
    void applyMarksEachRowAndSavesTheReport();
    void stopSendsNothingMoreAndCloseOffersTheReport();

private:
    // Finds a child by objectName; findChild returns nullptr when no child of that type has the
    // name, so a renamed widget shows up as a crash or failed check in the test that uses it.
    template <typename T> T *child(const TConfigureDevicesForm &form, const char *name)
    {
        return form.findChild<T *>(QString::fromLatin1(name));
    }
};

void TestConfigureDevicesForm::fieldsFollowTheSelectedTypes_data()
{
    // The first device is always WebType; secondType varies the second, and port and access say
    // which fields must then be visible.
    QTest::addColumn<quint32>("secondType");
    QTest::addColumn<bool>("port");
    QTest::addColumn<bool>("access");
    QTest::newRow("ok_all_web") << WebType << true << true;
    QTest::newRow("ok_port_only_type") << PortType << true << false;
    QTest::newRow("ok_plain_type") << quint32(257) << false << false;
}

void TestConfigureDevicesForm::fieldsFollowTheSelectedTypes()
{
    QFETCH(quint32, secondType);
    QFETCH(bool, port);
    QFETCH(bool, access);
    TConfigureDevicesForm form;
    // The second argument is the scanned list that new addresses are checked against; it is empty
    // here, so only the types matter.
    form.SetDevices({device(1, u"192.168.0.100"_s), device(2, u"192.168.0.100"_s, secondType)}, {});
    // isVisibleTo is used because the form is never shown, so isVisible would be false for every
    // child.
    QCOMPARE(child<QSpinBox>(form, "PortSpin")->isVisibleTo(&form), port);
    QCOMPARE(child<QCheckBox>(form, "PortUnchanged")->isVisibleTo(&form), port);
    QCOMPARE(child<QComboBox>(form, "AccessCombo")->isVisibleTo(&form), access);
    QCOMPARE(form.windowTitle(), u"Configure devices (2)"_s);
    // Everything starts as "leave unchanged": nothing to apply yet.
    QVERIFY(!child<QLineEdit>(form, "FirstIPEdit")->isEnabled());
    QVERIFY(!child<QPushButton>(form, "ApplyButton")->isEnabled());
    QCOMPARE(form.StatusText(), u"Choose a setting to change."_s);
}

void TestConfigureDevicesForm::previewFlagsAndApplyRefused()
{
    // Three selected devices share one address; device 9 is listed but not selected, so it is only
    // something the new addresses may clash with.
    const QList<TInfo> selected{device(1, u"192.168.0.100"_s), device(2, u"192.168.0.100"_s),
                                device(3, u"192.168.0.100"_s)};
    const QList<TInfo> listed = selected + QList<TInfo>{device(9, u"192.168.0.51"_s)};
    TConfigureDevicesForm form;
    form.SetDevices(selected, listed);
    auto *firstIP = child<QLineEdit>(form, "FirstIPEdit");
    auto *apply = child<QPushButton>(form, "ApplyButton");
    const QAbstractItemModel *preview = child<QTableView>(form, "PreviewTable")->model();

    // Each setting starts behind a checked Unchanged box; clicking it enables the edit. The edit
    // is cleared first so the keystrokes build the whole address.
    child<QCheckBox>(form, "FirstIPUnchanged")->click();
    QVERIFY(firstIP->isEnabled());
    firstIP->clear();
    // Rows get consecutive addresses in row order: .50, .51 and .52. Row 1's .51 is the address
    // device 9 already answers from, so that row alone is flagged.
    QTest::keyClicks(firstIP, u"192.168.0.50"_s);
    QCOMPARE(preview->rowCount(), 3);
    QCOMPARE(preview->index(0, 0).data().toString(), u"00:50:C2:30:00:01"_s);
    QCOMPARE(preview->index(0, 1).data().toString(), u"unit 1"_s);
    // Column 0 holds the MAC, 1 the name, 2 old -> new and 3 the check result.
    QCOMPARE(preview->index(1, 2).data().toString(), u"192.168.0.100 -> 192.168.0.51"_s);
    QCOMPARE(preview->index(0, 3).data().toString(), u"ok"_s);
    QCOMPARE(preview->index(1, 3).data().toString(),
             u"00:50:C2:30:00:09 already answers from 192.168.0.51"_s);
    QVERIFY(!apply->isEnabled());
    // Apply() refuses with false and explains in the status text, which counts the flagged rows.
    QVERIFY(!form.Apply());
    QCOMPARE(form.StatusText(), u"Apply is refused while 1 of the devices are flagged."_s);

    // A gateway outside the new addresses' network flags them all.
    firstIP->setText(u"192.168.0.101"_s);
    // From .101 the rows get .101 to .103, none answered by another device, so Apply is enabled
    // again.
    QVERIFY(apply->isEnabled());
    child<QCheckBox>(form, "GatewayUnchanged")->click();
    child<QLineEdit>(form, "GatewayEdit")->setText(u"10.0.0.1"_s);
    QVERIFY(!apply->isEnabled());
    QVERIFY(preview->index(2, 3).data().toString().contains(u"outside the network of gateway"_s));
    child<QLineEdit>(form, "GatewayEdit")->setText(u"192.168.0.254"_s);
    QVERIFY(apply->isEnabled());

    // An address that is not one keeps Apply refused and says why.
    child<QCheckBox>(form, "MaskUnchanged")->click();
    // 256 is not a valid octet; the status names the field that failed, with the reason after the
    // prefix.
    child<QLineEdit>(form, "MaskEdit")->setText(u"255.255.256.0"_s);
    QVERIFY(!apply->isEnabled());
    QVERIFY2(form.StatusText().startsWith(u"Subnet mask: "_s), qPrintable(form.StatusText()));
    // Clicking Unchanged again drops the bad mask from the change, so the form is ready without
    // the edit's text being corrected.
    child<QCheckBox>(form, "MaskUnchanged")->click();
    QVERIFY(apply->isEnabled());
    QCOMPARE(form.StatusText(), u"Ready: 3 devices."_s);
}

// A device the window's site remembers, off during this scan, keeps its address out of the
// range; one that answered from elsewhere does not.
void TestConfigureDevicesForm::rememberedAddressFlagged()
{
    // Both selected devices are also the whole scanned list, so only the site's remembered devices
    // can flag anything.
    const QList<TInfo> selected{device(1, u"192.168.0.100"_s), device(2, u"192.168.0.100"_s)};
    // Remembered at .102 and absent from this scan, so row 1, which gets .102 from the range .101
    // to .102, is flagged; its LastSeen appears in the message to the minute.
    TSiteDevice off;
    off.MAC = 0x0050'C230'0009ULL;
    off.IP = u"192.168.0.102"_s;
    off.LastSeen = QDateTime(QDate(2026, 11, 30), QTime(16, 5));
    // Same LastSeen, but the MAC of selected device 1, remembered at .101: it answered this scan,
    // so its remembered address does not flag row 0.
    TSiteDevice answered = off;
    answered.MAC = selected[0].MAC;
    answered.IP = u"192.168.0.101"_s;
    TConfigureDevicesForm form;
    form.SetDevices(selected, selected, {off, answered});
    child<QCheckBox>(form, "FirstIPUnchanged")->click();
    child<QLineEdit>(form, "FirstIPEdit")->setText(u"192.168.0.101"_s);
    const QAbstractItemModel *preview = child<QTableView>(form, "PreviewTable")->model();
    QCOMPARE(preview->index(0, 3).data().toString(), u"ok"_s);
    QCOMPARE(preview->index(1, 3).data().toString(),
             u"00:50:C2:30:00:09 has 192.168.0.102, remembered, not seen since 2026-11-30 16:05"_s);
    QVERIFY(!child<QPushButton>(form, "ApplyButton")->isEnabled());
    // .103 gives .103 and .104, clear of both remembered addresses.
    child<QLineEdit>(form, "FirstIPEdit")->setText(u"192.168.0.103"_s);
    QVERIFY(child<QPushButton>(form, "ApplyButton")->isEnabled());
}

void TestConfigureDevicesForm::applyMarksEachRowAndSavesTheReport()
{
    QList<TInfo> selected;
    for (int n = 1; n <= 3; ++n)
        selected.append(device(n, u"192.168.0.100"_s));
    // The fake factory hands out commands in creation order; the form sends only through it, so
    // Created() counts every request it makes.
    TFakeCommandFactory commands;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString reportPath = dir.filePath(u"report.csv"_s);
    QStringList errors;
    int asked = 0;
    // The services replace every dialog the form would open: errors are collected, the report path
    // is fixed in the temporary dir, and the unsaved-report question counts its calls and answers
    // Save.
    TConfigureDevicesServices services;
    services.CreateCommand = commands.Factory();
    services.ShowError = [&](const QString &text) { errors << text; };
    services.ChooseReportFile = [&] { return reportPath; };
    services.AskUnsavedReport = [&] {
        ++asked;
        return TUnsavedReportChoice::Save;
    };
    // A device that answers without its new settings is not waited for.
    services.JobOptions.ConfirmWaitMs = 0;
    TConfigureDevicesForm form(services);
    form.SetDevices(selected, selected);
    child<QCheckBox>(form, "FirstIPUnchanged")->click();
    child<QLineEdit>(form, "FirstIPEdit")->setText(u"192.168.0.101"_s);
    // Index 2 is Off; below, the second sent command has bit 4 of its Flags option cleared.
    child<QComboBox>(form, "DhcpCombo")->setCurrentIndex(2); // Off
    // Apply returns true and starts the run; while it runs Close is disabled and Stop enabled.
    QVERIFY(form.Apply());
    QVERIFY(form.IsRunning());
    QVERIFY(!child<QPushButton>(form, "CloseButton")->isEnabled());
    QVERIFY(child<QPushButton>(form, "StopButton")->isEnabled());
    const QAbstractItemModel *preview = child<QTableView>(form, "PreviewTable")->model();

    // The three settings commands go out at once, by MAC, each from its device's adapter.
    QTRY_COMPARE(commands.Created(), 3);
    QList<TOptions> sent;
    for (int n = 0; n < 3; ++n) {
        TFakeLocatorCommand *config = commands.At(n);
        QVERIFY(config);
        QCOMPARE(config->Prepared, TFakeLocatorCommand::Kind::ConfigWithPort);
        // Target is the MAC form, not the address: all three devices share .100, so the address
        // alone could not tell them apart.
        QCOMPARE(config->Target, selected[n].Source);
        QCOMPARE(config->SendAddresses, QStringList{u"10.77.0.1"_s});
        // Until its command finishes a row shows Sending...; commands are indexed in row order.
        QCOMPARE(preview->index(n, 4).data().toString(), u"Sending..."_s);
        sent << config->Options;
    }
    for (int n = 0; n < 3; ++n) {
        TFakeLocatorCommand *config = commands.At(n);
        QVERIFY(config);
        TCommandOutcome acknowledged;
        // Rows 0 and 1 acknowledge, row 2 does not.
        acknowledged.Acknowledged = n != 2;
        config->Finish(acknowledged);
    }
    // Row 1 is sent the first address plus one, .102.
    QCOMPARE(GetOptionAddress(sent[1][OptionSlot::IPAddress]), u"192.168.0.102"_s);
    QVERIFY(!GetOptionBit(sent[1][OptionSlot::Flags], 4));
    // An acknowledged row is not yet Applied: it waits for the rescan as Confirming...
    QCOMPARE(preview->index(0, 4).data().toString(), u"Confirming..."_s);

    // The rescan: the first device shows its new settings, the second kept its old ones, the
    // third neither acknowledged nor answered with them.
    QTRY_COMPARE(commands.Created(), 4);
    TFakeLocatorCommand *rescan = commands.Last();
    QCOMPARE(rescan->Prepared, TFakeLocatorCommand::Kind::Scan);
    TAnswerList answers;
    // Row 0 answers with what it was sent, so from its new address; rows 1 and 2 answer with their
    // old options from .100.
    answers.push_back(answerOf(selected[0], sent[0]));
    answers.push_back(answerOf(selected[1], selected[1].Options));
    answers.push_back(answerOf(selected[2], selected[2].Options));
    rescan->Deliver(answers);
    rescan->Finish();

    // Finishing the rescan ends the run before this check, with no event-loop wait.
    QVERIFY(!form.IsRunning());
    QVERIFY(form.Applied());
    QCOMPARE(preview->index(0, 4).data().toString(), u"Applied"_s);
    // Acknowledged but heard with old settings is Not confirmed; not acknowledged is Failed
    // whatever the rescan saw.
    QCOMPARE(preview->index(1, 4).data().toString(),
             u"Not confirmed (the device answered the rescan without the new settings)"_s);
    QCOMPARE(preview->index(2, 4).data().toString(),
             u"Failed (the device did not acknowledge the settings)"_s);
    // Only the start is compared; the rest of the status text is not fixed by this test.
    QVERIFY2(form.StatusText().startsWith(u"1 of 3 devices Applied in "_s),
             qPrintable(form.StatusText()));
    QVERIFY(!child<QPushButton>(form, "ApplyButton")->isEnabled());
    QVERIFY(!child<QPushButton>(form, "StopButton")->isEnabled());

    // Saving writes to the ChooseReportFile path; errors stays empty only if ShowError was never
    // called.
    child<QPushButton>(form, "SaveReportButton")->click();
    QVERIFY(errors.isEmpty());
    QFile report(reportPath);
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = report.readAll().split('\n');
    // Header, three rows and the empty piece after the final newline make 5. Lines end in CRLF, so
    // each piece keeps a trailing \r; row 1 holds MAC, name, old address, new address, an empty
    // column, outcome and a trailing empty column.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[1],
             QByteArray("00:50:C2:30:00:01,unit 1,192.168.0.100,192.168.0.101,,Applied,\r"));
    QVERIFY(lines[2].contains(",Not confirmed,"));
    // Saved: Close asks nothing.
    form.show();
    child<QPushButton>(form, "CloseButton")->click();
    QCOMPARE(asked, 0);
    QVERIFY(!form.isVisible());
}

// Stop sends nothing more: the request under way ends and is confirmed, the rows not sent
// are Not started; Close then offers the report, and Cancel keeps the dialog open.
void TestConfigureDevicesForm::stopSendsNothingMoreAndCloseOffersTheReport()
{
    // Six devices, so rows are still unsent when Stop is pressed.
    QList<TInfo> selected;
    for (int n = 1; n <= 6; ++n)
        selected.append(device(n, u"192.168.0.100"_s));
    TFakeCommandFactory commands;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString reportPath = dir.filePath(u"report.csv"_s);
    // Answers are taken in order, Cancel on the first Close and Save on the second; the list
    // ending empty shows both were used.
    QList<TUnsavedReportChoice> answers{TUnsavedReportChoice::Cancel, TUnsavedReportChoice::Save};
    TConfigureDevicesServices services;
    services.CreateCommand = commands.Factory();
    services.ShowError = [](const QString &) {};
    services.ChooseReportFile = [&] { return reportPath; };
    services.AskUnsavedReport = [&] { return answers.takeFirst(); };
    TConfigureDevicesForm form(services);
    form.SetDevices(selected, selected);
    child<QCheckBox>(form, "FirstIPUnchanged")->click();
    child<QLineEdit>(form, "FirstIPEdit")->setText(u"192.168.0.101"_s);
    QVERIFY(form.Apply());
    // Stop is pressed once four commands exist; rows 4 and 5 have none yet.
    QTRY_COMPARE(commands.Created(), 4);
    const TFakeLocatorCommand *first = commands.At(0);
    const TFakeLocatorCommand *second = commands.At(1);
    QVERIFY(first && second);
    // Only rows 0 and 1 keep their sent options; they are the ones that answer the rescan with new
    // settings.
    const QList<TOptions> sent{first->Options, second->Options};

    // Stop disables itself and marks unsent rows Not started at once, before the commands in hand
    // finish.
    child<QPushButton>(form, "StopButton")->click();
    QVERIFY(!child<QPushButton>(form, "StopButton")->isEnabled());
    QVERIFY(form.StatusText().startsWith(u"Stopping"_s));
    const QAbstractItemModel *preview = child<QTableView>(form, "PreviewTable")->model();
    QCOMPARE(preview->index(4, 4).data().toString(),
             u"Not started (the run was stopped before its turn)"_s);
    // The requests in hand end; no other goes out, and one rescan confirms those sent.
    for (int n = 0; n < 4; ++n) {
        TFakeLocatorCommand *config = commands.At(n);
        QVERIFY(config);
        TCommandOutcome outcome;
        outcome.Acknowledged = true;
        config->Finish(outcome);
    }
    // Still running after all four acknowledge: the confirming rescan has yet to come.
    QVERIFY(form.IsRunning());
    // The fifth command, the rescan, is the only one created after Stop.
    QTRY_COMPARE(commands.Created(), 5);
    TFakeLocatorCommand *rescan = commands.Last();
    QCOMPARE(rescan->Prepared, TFakeLocatorCommand::Kind::Scan);
    TAnswerList heard;
    // Rows 2 and 3 acknowledged but are not heard in the rescan, so they end Not confirmed.
    heard.push_back(answerOf(selected[0], sent[0]));
    heard.push_back(answerOf(selected[1], sent[1]));
    rescan->Deliver(heard);
    rescan->Finish();
    QVERIFY(!form.IsRunning());
    // Still five: nothing was sent for rows 4 and 5.
    QCOMPARE(commands.Created(), 5);
    QStringList outcomes;
    // Rows() lists each row's outcome in selection order; BulkOutcomeText gives the word that also
    // appears in the report's outcome column.
    for (const TBulkRow &row : form.Rows())
        outcomes << BulkOutcomeText(row.Outcome);
    QCOMPARE(outcomes.join(u','),
             u"Applied,Applied,Not confirmed,Not confirmed,Not started,Not started"_s);

    form.show();
    auto *close = child<QPushButton>(form, "CloseButton");
    // Close is enabled again once the run has ended.
    QVERIFY(close->isEnabled());
    close->click(); // Cancel
    QVERIFY(form.isVisible());
    close->click(); // Save
    QVERIFY(!form.isVisible());
    QVERIFY(answers.isEmpty());
    QFile report(reportPath);
    QVERIFY(report.open(QIODevice::ReadOnly));
    // Save from the close question writes the report through ChooseReportFile, unsent rows
    // included.
    QVERIFY(report.readAll().contains(",Not started,"));
}

QTEST_MAIN(TestConfigureDevicesForm)
#include "test_configuredevicesform.moc"
