#include "core/locator/lockedanswerlist.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

std::unique_ptr<TLocatorAnswer> answer(quint64 source, QList<qint32> tags,
                                       quint8 command = WireCommand::WriteSettings)
{
    auto a = std::make_unique<TLocatorAnswer>();
    a->Source = source;
    a->Command = command;
    a->Tags = std::move(tags);
    return a;
}

class LockedAnswerListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        list.Append(answer(0x0001'0000'0000'0001ULL, {1, 2, 13}));
        list.Append(answer(0x0002'0A4D'000A'CCA5ULL, {0xFFF9}));
        list.Append(answer(0x0001'0000'0000'0003ULL, {}));
    }

    TLockedAnswerList list;
};

} // namespace

TEST(LockedAnswerList, EmptyListHasNothing)
{
    const TLockedAnswerList empty;
    EXPECT_FALSE(empty.HasTag(0xFFF9));
    EXPECT_FALSE(empty.HasAnswerFrom(0));
}

TEST_F(LockedAnswerListTest, FindsTagsOfAnyAnswer)
{
    EXPECT_TRUE(list.HasTag(13));
    EXPECT_TRUE(list.HasTag(0xFFF9));
    EXPECT_FALSE(list.HasTag(0xFFFE));
    EXPECT_FALSE(list.HasTag(3));
}

TEST_F(LockedAnswerListTest, FindsSourceExactly)
{
    EXPECT_TRUE(list.HasAnswerFrom(0x0001'0000'0000'0003ULL));
    EXPECT_TRUE(list.HasAnswerFrom(0x0002'0A4D'000A'CCA5ULL));
    // Same MAC, other kind: another address.
    EXPECT_FALSE(list.HasAnswerFrom(0x0002'0000'0000'0003ULL));
    // Its answer to a scan, heard through the shared port, acknowledges no settings write.
    list.Append(answer(0x0001'0000'0000'0004ULL, {}, WireCommand::Scan));
    EXPECT_FALSE(list.HasAnswerFrom(0x0001'0000'0000'0004ULL));
}

TEST(LockedAnswerList, AnAcknowledgementCountsOnlyFromTheDeviceAsked)
{
    // Two devices answer from one address; the upload asked the first.
    TLockedAnswerList list;
    auto other = answer(0x0001'0000'0000'0002ULL, {0xFFF9}, WireCommand::Upload);
    other->PeerIP = QStringLiteral("10.0.0.9");
    list.Append(std::move(other));
    EXPECT_TRUE(list.HasTagFrom(0xFFF9, QStringLiteral("10.0.0.9")));
    EXPECT_FALSE(list.HasTagFrom(0xFFF9, QStringLiteral("10.0.0.9"), 0x0001'0000'0000'0001ULL));
    auto asked = answer(0x0001'0000'0000'0001ULL, {0xFFF9}, WireCommand::Upload);
    asked->PeerIP = QStringLiteral("10.0.0.9");
    list.Append(std::move(asked));
    EXPECT_TRUE(list.HasTagFrom(0xFFF9, QStringLiteral("10.0.0.9"), 0x0001'0000'0000'0001ULL));
}

TEST_F(LockedAnswerListTest, DeliversAllAnswersInArrivalOrder)
{
    std::vector<quint64> seen;
    list.Deliver([&seen](const TAnswerList &answers) {
        for (const auto &a : answers)
            seen.push_back(a->Source);
    });
    EXPECT_EQ(seen, (std::vector<quint64>{0x0001'0000'0000'0001ULL, 0x0002'0A4D'000A'CCA5ULL,
                                          0x0001'0000'0000'0003ULL}));
}

TEST_F(LockedAnswerListTest, ThrowingReceiverReleasesTheLock)
{
    EXPECT_THROW(list.Deliver([](const TAnswerList &) { throw std::runtime_error("receiver"); }),
                 std::runtime_error);
    list.Append(answer(4, {}));
    EXPECT_EQ(list.Count(), 4);
}

TEST(LockedAnswerListBounds, AStreamFillsOnlyItsSendersShareAndLateDevicesStillCount)
{
    TLockedAnswerList list;
    const auto from = [](const QString &ip, quint64 source, QList<qint32> tags) {
        auto a = answer(source, std::move(tags));
        a->PeerIP = ip;
        return a;
    };
    // 200 addresses stream thousands of answers each, as a misbehaving segment would.
    for (int round = 0; round < 100; ++round) {
        for (int host = 0; host < 200; ++host)
            list.Append(from(QStringLiteral("10.77.9.%1").arg(host), 0x0001'0000'0000'9000ULL, {}));
    }
    // A device that answers normally in the middle of the stream.
    EXPECT_TRUE(list.HasRoomFor(QStringLiteral("10.77.0.10"), 0x0001'0011'2233'4455ULL));
    EXPECT_TRUE(
        list.Append(from(QStringLiteral("10.77.0.10"), 0x0001'0011'2233'4455ULL, {0xFFF9})));
    EXPECT_EQ(list.Count(), 200 * TLockedAnswerList::MaxAnswersPerSender + 1);
    EXPECT_EQ(list.Dropped(), 200 * (100 - TLockedAnswerList::MaxAnswersPerSender));
    EXPECT_TRUE(list.HasTag(0xFFF9));
    EXPECT_TRUE(list.HasAnswerFrom(0x0001'0011'2233'4455ULL));
    EXPECT_FALSE(list.HasRoomFor(QStringLiteral("10.77.9.7"), 0x0001'0000'0000'9000ULL));

    // Beyond the cap on senders, new addresses are set aside and counted.
    for (int host = 0; host < TLockedAnswerList::MaxSenders; ++host)
        list.Append(from(QStringLiteral("10.78.%1.%2").arg(host / 256).arg(host % 256), 1, {}));
    EXPECT_FALSE(list.HasRoomFor(QStringLiteral("10.79.0.1"), 1));
    // A known sender keeps its share.
    EXPECT_TRUE(list.HasRoomFor(QStringLiteral("10.77.0.10"), 0x0001'0011'2233'4455ULL));
}

// What the bounds keep and what they set aside, by the shape of what arrives: each address
// sends `answers` answers for each of its `devices` devices, round by round as a device answers
// the requests of a scan.
struct TBoundsCase
{
    const char *Name;
    int Addresses;
    int Devices;
    int Answers;
    qsizetype Kept;
    qint64 AnswersSetAside;
    qint64 DevicesSetAside;
    int HostsNamed;
};

class LockedAnswerListBoundsTable : public testing::TestWithParam<TBoundsCase>
{
};

TEST_P(LockedAnswerListBoundsTable, KeepsWhatARealSiteSendsAndSetsAsideTheRest)
{
    const TBoundsCase &c = GetParam();
    TLockedAnswerList list;
    for (int round = 0; round < c.Answers; ++round) {
        for (int address = 0; address < c.Addresses; ++address) {
            const QString ip =
                QStringLiteral("10.77.%1.%2").arg(9 + address / 250).arg(1 + address % 250);
            for (int device = 0; device < c.Devices; ++device) {
                auto a = answer(0x0001'0050'C260'0000ULL + quint64(device), {});
                a->PeerIP = ip;
                list.Append(std::move(a));
            }
        }
    }
    // A device that answers normally beside it all is kept.
    auto normal = answer(0x0001'0011'2233'4455ULL, {0xFFF9});
    normal->PeerIP = QStringLiteral("10.77.0.10");
    EXPECT_TRUE(list.Append(std::move(normal)));
    EXPECT_TRUE(list.HasTagFrom(0xFFF9, QStringLiteral("10.77.0.10")));

    EXPECT_EQ(list.Count(), c.Kept + 1);
    const TAnswersSetAside setAside = list.SetAsideSoFar();
    EXPECT_EQ(setAside.Answers, c.AnswersSetAside);
    EXPECT_EQ(list.Dropped(), c.AnswersSetAside);
    EXPECT_EQ(setAside.Devices, c.DevicesSetAside);
    EXPECT_FALSE(setAside.DevicesCapped);
    EXPECT_EQ(setAside.Hosts.size(), c.HostsNamed);
    qint64 byHost = 0;
    for (const qint64 n : setAside.Hosts)
        byHost += n;
    EXPECT_EQ(byHost, c.AnswersSetAside);
}

constexpr int Cap = TLockedAnswerList::MaxDevicesPerAddress;

INSTANTIATE_TEST_SUITE_P(
    Shapes, LockedAnswerListBoundsTable,
    testing::Values(
        // Factory-default devices unpacked on one address, each answering five requests.
        TBoundsCase{"ok_100_devices_on_one_address", 1, 100, 5, 500, 0, 0, 0},
        TBoundsCase{"ok_devices_up_to_the_cap_on_one_address", 1, Cap, 2, 2 * Cap, 0, 0, 0},
        TBoundsCase{"ok_many_addresses_one_device_each", 2000, 1, 5, 10000, 0, 0, 0},
        // A host that forges a new MAC in every datagram: past the cap, none of its devices
        // stays, and every answer it sent is counted with it.
        TBoundsCase{"set_aside_many_macs_from_one_address", 1, Cap + 44, 1, 0, Cap + 44, Cap + 44,
                    1},
        TBoundsCase{"set_aside_many_macs_from_200_addresses", 200, Cap + 1, 2, 0,
                    200 * 2 * (Cap + 1), 200 * (Cap + 1), 200},
        // One device streaming: its first answers stay, the device stays listed.
        TBoundsCase{"set_aside_one_device_streaming", 3, 1, 100,
                    3 * TLockedAnswerList::MaxAnswersPerSender,
                    3 * (100 - TLockedAnswerList::MaxAnswersPerSender), 0, 3}),
    [](const testing::TestParamInfo<TBoundsCase> &shape) { return std::string(shape.param.Name); });

// Answers in all are bounded, but never at the cost of a device not heard yet: a /16 full of
// devices, each answering the five requests of a scan twice, is listed whole.
TEST(LockedAnswerListBounds, ASlash16IsListedWholeWithinTheBoundOfAnswers)
{
    TLockedAnswerList list;
    const auto ip = [](int device) {
        return QStringLiteral("10.%1.%2.%3")
            .arg(100 + device / 65536)
            .arg(device / 256 % 256)
            .arg(device % 256);
    };
    // In each round one more device answers late, the last of them when the list is full.
    for (int round = 0; round < 10; ++round) {
        for (int device = 0; device < TLockedAnswerList::MaxSenders - 9 + round; ++device) {
            auto a = answer(0x0001'0050'C260'0000ULL + quint64(device), {});
            a->PeerIP = ip(device);
            list.Append(std::move(a));
        }
    }
    EXPECT_EQ(list.Count(), TLockedAnswerList::MaxAnswers);
    std::set<quint64> devices;
    list.Deliver([&devices](const TAnswerList &answers) {
        for (const auto &a : answers)
            devices.insert(a->Source);
    });
    EXPECT_EQ(devices.size(), size_t(TLockedAnswerList::MaxSenders));
    EXPECT_EQ(list.SetAsideSoFar().Devices, 0);
    // The list is full: a device beyond a /16 is set aside.
    EXPECT_FALSE(list.HasRoomFor(ip(TLockedAnswerList::MaxSenders), 1));
}
