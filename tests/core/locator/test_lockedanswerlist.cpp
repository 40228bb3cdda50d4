#include "core/locator/lockedanswerlist.h"

#include <gtest/gtest.h>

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

// Devices unpacked on one factory address each keep a share of their own; one address cannot
// take every sender's place by changing the Source of its stream.
TEST(LockedAnswerListBounds, DevicesSharingAnAddressEachHaveTheirShare)
{
    TLockedAnswerList list;
    const auto from = [](quint64 source) {
        auto a = answer(source, {});
        a->PeerIP = QStringLiteral("10.77.0.100");
        return a;
    };
    for (int round = 0; round < 5; ++round) {
        for (quint64 device = 1; device <= 20; ++device)
            EXPECT_TRUE(list.Append(from(0x0001'0050'C260'0000ULL + device)));
    }
    EXPECT_EQ(list.Count(), 100);
    for (int device = 20; device < TLockedAnswerList::MaxDevicesPerAddress + 50; ++device)
        list.Append(from(0x0001'0000'0001'0000ULL + quint64(device)));
    EXPECT_EQ(list.Dropped(), 50);
    EXPECT_FALSE(list.HasRoomFor(QStringLiteral("10.77.0.100"), 0x0001'0000'0002'0000ULL));
    EXPECT_TRUE(list.HasRoomFor(QStringLiteral("10.77.0.101"), 0x0001'0000'0002'0000ULL));
}
