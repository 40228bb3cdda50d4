// "Replace with..." over fake locator commands: the candidates offered, the preview or the
// refusal, and Apply through the write, the rescan and the site's record.
#include "../mainwindow/fakelocatorcommand.h"

#include "core/locator/locatordatagram.h"
#include "core/locator/optionaccess.h"
#include "core/site/sitefile.h"
#include "gui/site/replacedialog.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The old router's MAC; device(0x42, ...) builds 0x0050C27A1000 + 0x42, the same value, which is
// how aRefusedCandidateSaysWhyAndSendsNothing makes the old device answer again.
constexpr quint64 OldMac = 0x0050'C27A'1042ULL;
// Type code shared by the old router and by units 2 and 4; unit 3 is given another code, so it is
// never offered as a candidate.
constexpr quint32 Router = 0x11000400;

TInfo device(int n, const QString &ip, quint32 type = Router)
{
    TInfo d;
    d.MAC = 0x0050'C27A'1000ULL + quint64(n);
    d.Source = MakeMacForm(d.MAC);
    d.IPAddress = ip;
    // Local address of the interface that heard the unit; applySendsRescansAndRecordsTheSite
    // expects the write to go out through exactly this address.
    d.LocalIP = u"10.77.0.1"_s;
    d.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(type);
    d.Options[OptionSlot::DeviceName] = TOptionValue::fromText(u"unit %1"_s.arg(n));
    SetOptionAddress(d.Options[OptionSlot::IPAddress], ip);
    SetOptionAddress(d.Options[OptionSlot::SubnetMask], u"255.255.255.0"_s);
    SetOptionInteger(d.Options[OptionSlot::HttpPort], 80);
    return d;
}

// The site's record of the device being replaced; its values make the right side of each preview
// row, and DNS2 is left empty, so its row reads "(kept: not remembered)".
TSiteDevice oldRouter()
{
    TSiteDevice old;
    old.MAC = OldMac;
    old.Name = u"Backup router"_s;
    old.TypeName = u"Edge Router R4"_s;
    old.TypeCode = Router;
    old.IP = u"10.77.10.42"_s;
    old.Mask = u"255.255.0.0"_s;
    old.Gateway = u"10.77.0.1"_s;
    old.DNS1 = u"10.77.0.53"_s;
    // Differs from the candidate's 80, giving the row "HTTP port: 80 -> 8080".
    old.HttpPort = 8080;
    old.Note = u"rack 2"_s;
    return old;
}

} // namespace

class TestReplaceDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function, so each test starts from a freshly written site.json and a
    // fresh factory whose Created() counts from zero.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_sitePath = m_dir.filePath(u"site.json"_s);
        TSite site;
        site.Insert(oldRouter());
        // A router the site knows: offered after the new one.
        TSiteDevice known = TSiteDevice{};
        // Same MAC as unit 2, so the site knows unit 2 while unit 4 is new; that puts 4 first and
        // 2 after it in Candidates().
        known.MAC = device(2, u"10.77.10.43"_s).MAC;
        known.TypeCode = Router;
        known.IP = u"10.77.10.43"_s;
        site.Insert(known);
        // SaveSiteFile returns an error that is empty on success, so the negation checks that the
        // save worked.
        QVERIFY(!SaveSiteFile(m_sitePath, site));
        // Unit 3 answers with another type code, so it is left out of the candidate list.
        m_answering = {device(2, u"10.77.10.43"_s), device(3, u"10.77.10.21"_s, 0x04030200),
                       device(4, u"192.168.0.100"_s)};
        m_errors.clear();
        m_commands = std::make_unique<TFakeCommandFactory>();
    }

    void listsTheSameTypeNewFirstAndPreviews()
    {
        TReplaceDialog dialog(oldRouter(), m_answering, m_sitePath, services());
        QCOMPARE(dialog.Candidates(), (QList<quint64>{device(4, {}).MAC, device(2, {}).MAC}));
        QCOMPARE(dialog.PreviewRows(),
                 (QStringList{
                     u"IP address: 192.168.0.100 -> 10.77.10.42"_s,
                     u"Subnet mask: 255.255.255.0 -> 255.255.0.0"_s,
                     u"Gateway: 0.0.0.0 -> 10.77.0.1"_s, u"DNS server 1: 0.0.0.0 -> 10.77.0.53"_s,
                     u"DNS server 2: 0.0.0.0 -> (kept: not remembered)"_s, u"DHCP: off -> off"_s,
                     u"Web access: HTTP -> HTTP"_s, u"HTTP port: 80 -> 8080"_s}));
    }

    // The answering list gets a unit whose MAC equals OldMac, so the old device is seen alive.
    void aRefusedCandidateSaysWhyAndSendsNothing()
    {
        // The old device answers again: whichever candidate, two would share one identity.
        TInfo alive = device(0x42, u"10.77.10.42"_s);
        m_answering.append(alive);
        TReplaceDialog dialog(oldRouter(), m_answering, m_sitePath, services());
        QVERIFY(dialog.StatusText().contains(u"still answers at 10.77.10.42"_s));
        QVERIFY(dialog.PreviewRows().isEmpty());
        QVERIFY(!dialog.Apply());
        // Zero commands created: the refusal stops before any write is built.
        QCOMPARE(m_commands->Created(), 0);
    }

    void applySendsRescansAndRecordsTheSite()
    {
        TReplaceDialog dialog(oldRouter(), m_answering, m_sitePath, services());
        QSignalSpy finished(&dialog, &TReplaceDialog::ApplyFinished);
        QVERIFY(dialog.Apply());
        // The first command is the write; it is aimed at the candidate's MAC form rather than its
        // address, since the address is what changes.
        TFakeLocatorCommand *write = m_commands->Last();
        QVERIFY(write);
        QCOMPARE(write->Prepared, TFakeLocatorCommand::Kind::ConfigWithPort);
        QCOMPARE(write->Target, MakeMacForm(device(4, {}).MAC));
        QCOMPARE(write->SendAddresses, QStringList{u"10.77.0.1"_s});
        QCOMPARE(GetOptionAddress(write->Options[OptionSlot::IPAddress]), u"10.77.10.42"_s);
        // Copy of the written options, so the rescan answer below reports exactly what was sent.
        const TOptions stored = write->Options;
        TCommandOutcome acknowledged;
        acknowledged.Acknowledged = true;
        write->Finish(acknowledged);

        // The scan is created only after the acknowledged write finishes, so QTRY waits for it.
        QTRY_COMPARE(m_commands->Created(), 2);
        TFakeLocatorCommand *scan = m_commands->Last();
        QVERIFY(scan);
        QCOMPARE(scan->Prepared, TFakeLocatorCommand::Kind::Scan);
        QVERIFY(dialog.IsRunning());
        TAnswerList answers;
        auto answer = std::make_unique<TLocatorAnswer>();
        answer->Command = WireCommand::Scan;
        answer->Source = MakeMacForm(device(4, {}).MAC);
        answer->MAC = device(4, {}).MAC;
        // The new unit now answers from the old router's address.
        answer->PeerIP = u"10.77.10.42"_s;
        answer->Options = stored;
        answers.push_back(std::move(answer));
        scan->Deliver(answers);
        // The whole rescan is heard: another device might answer from the address too.
        QVERIFY(dialog.IsRunning());
        scan->Finish();
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(dialog.Replaced());
        QVERIFY(dialog.StatusText().startsWith(u"Replaced: "_s));
        QVERIFY(m_errors.isEmpty());

        // Reads the file back to check what Apply stored on disk, not the dialog's memory.
        const TSiteLoad load = LoadSiteFile(m_sitePath);
        QVERIFY(!load.Error);
        QCOMPARE(load.Site.Find(OldMac)->ReplacedBy, device(4, {}).MAC);
        QVERIFY(load.Site.Find(device(4, {}).MAC)->Note.contains(u"replaced 00:50:C2:7A:10:42"_s));
        // The replacement and the settings it gave, with the technician of the window.
        const QList<TSiteEvent> &events = load.Site.Events();
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[0].What, TSiteEvent::Kind::Replacement);
        QCOMPARE(events[1].What, TSiteEvent::Kind::Settings);
        // Each event carries the technician text given in services().
        for (const TSiteEvent &event : events)
            QCOMPARE(event.Technician, u"Ann Smith"_s);
    }

    // The rescan hears unit 4 still at its old address and /24 mask, so the status names those
    // values and one error is shown.
    void notConfirmedSaysWhatWasSeen()
    {
        TReplaceDialog dialog(oldRouter(), m_answering, m_sitePath, services());
        QSignalSpy finished(&dialog, &TReplaceDialog::ApplyFinished);
        QVERIFY(dialog.Apply());
        TFakeLocatorCommand *write = m_commands->Last();
        QVERIFY(write);
        TCommandOutcome acknowledged;
        acknowledged.Acknowledged = true;
        write->Finish(acknowledged);
        QTRY_COMPARE(m_commands->Created(), 2);
        TFakeLocatorCommand *scan = m_commands->Last();
        QVERIFY(scan);
        TAnswerList answers;
        auto answer = std::make_unique<TLocatorAnswer>();
        answer->Command = WireCommand::Scan;
        answer->MAC = device(4, {}).MAC;
        answer->Source = MakeMacForm(answer->MAC);
        answer->PeerIP = u"192.168.0.100"_s;
        answer->Options = device(4, u"192.168.0.100"_s).Options;
        answers.push_back(std::move(answer));
        scan->Deliver(answers);
        scan->Finish();
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!dialog.Replaced());
        QVERIFY2(dialog.StatusText().startsWith(
                     u"Not confirmed: it answers from 192.168.0.100, subnet mask"_s),
                 qPrintable(dialog.StatusText()));
        QCOMPARE(m_errors.size(), 1);
    }

private:
    // Wires the dialog to the fake factory and collects every shown error in m_errors; the
    // technician text set here is checked on each recorded event.
    TReplaceDialogServices services()
    {
        TReplaceDialogServices s;
        s.CreateCommand = m_commands->Factory();
        s.ShowError = [this](const QString &text) { m_errors << text; };
        s.RunOptions = {0, 0};
        s.Technician = u"Ann Smith"_s;
        return s;
    }

    // Created once per test object; init() rewrites site.json inside it before each test.
    QTemporaryDir m_dir;
    QString m_sitePath;
    QList<TInfo> m_answering;
    std::unique_ptr<TFakeCommandFactory> m_commands;
    QStringList m_errors;
};

QTEST_MAIN(TestReplaceDialog)
#include "test_replacedialog.moc"
