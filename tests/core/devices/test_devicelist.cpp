#include "core/devices/devicelist.h"
#include "core/devices/scansummary.h"
#include "core/locator/lockedanswerlist.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<TLocatorAnswer> answer(const QString &ip, quint32 type, const QString &name = {},
                                       quint64 source = 0x0001'0000'0000'0001ULL)
{
    auto a = std::make_unique<TLocatorAnswer>();
    a->PeerIP = ip;
    a->Source = source;
    a->MAC = source >> 48 == 1 ? source & 0xFFFF'FFFF'FFFFULL : 0;
    if (type)
        a->Options[OptionSlot::DeviceType] = TOptionValue::fromU32(type);
    a->Options[OptionSlot::DeviceName] = TOptionValue::fromText(name);
    return a;
}

quint64 mac(int n)
{
    return 0x0001'0050'C230'0000ULL + quint64(n);
}

} // namespace

TEST(DeviceList, ListsEachDeviceOnceFirstAnswerWins)
{
    TAnswerList answers;
    answers.push_back(answer(u"10.0.0.5"_s, 0x04030200, u"first"_s, mac(1)));
    answers.push_back(answer(u"10.0.0.6"_s, 0x12345678, u"unknown type"_s, mac(2)));
    answers.push_back(answer(u"10.0.0.7"_s, 0, u"no type"_s, mac(3)));
    answers.push_back(answer(u"10.0.0.8"_s, 257, u"ip form"_s, 0x0002'0A00'0008'CCA5ULL));
    // The same device again, with other contents: its first answer stays.
    answers.push_back(answer(u"10.0.0.5"_s, 257, u"again"_s, mac(1)));

    TDeviceList list;
    EXPECT_EQ(list.AnswersArrived(answers), 2);
    EXPECT_EQ(list.UnknownTypeAnswers(), 2);
    EXPECT_EQ(list.RepeatedAnswers(), 0);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.Devices()[0].Options[OptionSlot::DeviceName].toText(), u"first"_s);
    EXPECT_EQ(list.Devices()[1].MAC, 0u);
    EXPECT_EQ(list.IndexOf(0x0002'0A00'0008'CCA5ULL), 1);
    EXPECT_EQ(list.IndexOf(mac(9)), -1);

    // The next delivery repeats every answer so far: nothing is listed twice.
    answers.push_back(answer(u"10.0.0.9"_s, 0x11000400, {}, mac(4)));
    EXPECT_EQ(list.AnswersArrived(answers), 1);
    EXPECT_EQ(list.size(), 3);

    list.Clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.IndexOf(mac(1)), -1);
    EXPECT_EQ(list.AnswersArrived(answers), 3);
}

// One MAC that answers from two addresses (a cloned unit, or a device with a second address) is
// listed once, with the other addresses it answered from: a plan must not hand them out.
TEST(DeviceList, OtherAddressesOfADeviceAreKept)
{
    TAnswerList answers;
    answers.push_back(answer(u"10.0.0.5"_s, 0x04030200, u"unit"_s, mac(1)));
    answers.push_back(answer(u"10.0.0.5"_s, 0x04030200, u"unit"_s, mac(1)));
    answers.push_back(answer(u"10.0.0.9"_s, 0x04030200, u"clone"_s, mac(1)));
    TDeviceList list;
    list.AnswersArrived(answers);
    answers.push_back(answer(u"10.0.0.9"_s, 0x04030200, u"clone"_s, mac(1)));
    list.AnswersArrived(answers);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.Devices()[0].IPAddress, u"10.0.0.5"_s);
    EXPECT_EQ(list.Devices()[0].AlsoAt, QStringList{u"10.0.0.9"_s});
}

// Devices on one factory address are all listed and every one of them is marked; a device
// alone on its address is not.
TEST(DeviceList, DevicesSharingAnAddressAreAllListedAndInConflict)
{
    TAnswerList answers;
    answers.push_back(answer(u"192.168.0.100"_s, 0x04030200, u"a"_s, mac(1)));
    answers.push_back(answer(u"10.0.0.9"_s, 0x04030200, u"alone"_s, mac(2)));
    TDeviceList list;
    list.AnswersArrived(answers);
    EXPECT_FALSE(list.InAddressConflict(0));
    EXPECT_EQ(list.DevicesInConflict(), 0);

    for (int n = 3; n <= 21; ++n)
        answers.push_back(answer(u"192.168.0.100"_s, 0x04030200, {}, mac(n)));
    EXPECT_EQ(list.AnswersArrived(answers), 19);
    ASSERT_EQ(list.size(), 21);
    EXPECT_TRUE(list.InAddressConflict(0));
    EXPECT_FALSE(list.InAddressConflict(1));
    EXPECT_TRUE(list.InAddressConflict(20));
    EXPECT_FALSE(list.InAddressConflict(21));
    EXPECT_EQ(list.DevicesAt(u"192.168.0.100"_s), 20);
    EXPECT_EQ(list.DevicesInConflict(), 20);

    // A listed device answering from another address is counted, not listed again.
    answers.push_back(answer(u"10.0.0.10"_s, 0x04030200, {}, mac(2)));
    EXPECT_EQ(list.AnswersArrived(answers), 0);
    EXPECT_EQ(list.RepeatedAnswers(), 1);

    TCommandOutcome outcome;
    outcome.Counts.Received = qint64(answers.size());
    const TScanSummary summary = SummarizeScan(outcome, list);
    EXPECT_EQ(summary.Conflicts, 20);
    EXPECT_EQ(FormatScanSummary(summary),
              u"21 devices; 20 devices in address conflict; 1 answer of a listed device from "
              u"another address"_s);
    EXPECT_EQ(ScanSummaryJson(summary)[u"conflicts"_s].toInteger(), 20);
}

// A host that forges a new MAC in each datagram is set aside once it claims more devices than
// an address holds: the devices it brought into the list leave it again, those of a factory
// batch on one address stay, and the summary names the host.
TEST(DeviceList, DevicesOfAHostSetAsideLeaveTheListAndTheSummaryNamesIt)
{
    TLockedAnswerList answers;
    TDeviceList list;
    const auto deliver = [&] {
        qsizetype added = 0;
        answers.Deliver([&](const TAnswerList &all) { added = list.AnswersArrived(all); });
        return added;
    };
    const auto send = [&answers](const QString &ip, int device, const QString &name = {}) {
        answers.Append(answer(ip, 0x04030200, name, mac(device)));
    };
    for (int n = 1; n <= 100; ++n)
        send(u"192.168.0.100"_s, n);
    send(u"10.77.0.10"_s, 1000, u"alone"_s);
    for (int n = 2000; n < 2010; ++n)
        send(u"10.77.9.1"_s, n);
    EXPECT_EQ(deliver(), 111);
    EXPECT_EQ(list.RemovedLast(), 0);
    EXPECT_EQ(list.DevicesInConflict(), 110);

    for (int n = 2010; n <= 2000 + TLockedAnswerList::MaxDevicesPerAddress; ++n)
        send(u"10.77.9.1"_s, n);
    send(u"10.77.0.11"_s, 3000, u"late"_s);
    EXPECT_EQ(deliver(), 1);
    EXPECT_EQ(list.RemovedLast(), 10);
    ASSERT_EQ(list.size(), 102);
    EXPECT_EQ(list.DevicesAt(u"192.168.0.100"_s), 100);
    EXPECT_EQ(list.DevicesAt(u"10.77.9.1"_s), 0);
    EXPECT_EQ(list.DevicesInConflict(), 100);
    EXPECT_EQ(list.Devices().at(100).Options[OptionSlot::DeviceName].toText(), u"alone"_s);
    EXPECT_EQ(list.IndexOf(mac(3000)), 101);
    EXPECT_EQ(list.IndexOf(mac(2000)), -1);
    // Nothing more leaves on the next delivery.
    EXPECT_EQ(deliver(), 0);
    EXPECT_EQ(list.RemovedLast(), 0);

    TCommandOutcome outcome;
    outcome.Counts.Received = 400;
    outcome.Counts.SetAside = answers.SetAsideSoFar();
    const TScanSummary summary = SummarizeScan(outcome, list);
    EXPECT_EQ(FormatScanSummary(summary),
              u"102 devices; 100 devices in address conflict; 257 devices and 257 answers set "
              u"aside from 1 host (10.77.9.1): beyond the scan's limits"_s);
    const QJsonObject json = ScanSummaryJson(summary);
    EXPECT_EQ(json[u"setAside"_s].toInteger(), 257);
    EXPECT_EQ(json[u"setAsideDevices"_s].toInteger(), 257);
    EXPECT_EQ(json[u"setAsideHosts"_s].toArray(),
              (QJsonArray{QJsonObject{{u"address"_s, u"10.77.9.1"_s}, {u"answers"_s, 257}}}));
}
