#include "core/devices/devicelist.h"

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

} // namespace

TEST(DeviceList, ListsEachAddressOnceFirstAnswerWins)
{
    TAnswerList answers;
    answers.push_back(answer(u"10.0.0.5"_s, 0x04030200, u"first"_s));
    answers.push_back(answer(u"10.0.0.6"_s, 0x12345678, u"unknown type"_s));
    answers.push_back(answer(u"10.0.0.7"_s, 0, u"no type"_s));
    answers.push_back(answer(u"10.0.0.5"_s, 257, u"second"_s, 0x0001'0000'0000'0002ULL));
    answers.push_back(answer(u"10.0.0.8"_s, 257, u"ip form"_s, 0x0002'0A00'0008'CCA5ULL));

    TDeviceList list;
    EXPECT_EQ(list.AnswersArrived(answers), 2);
    // Set aside and counted for the summary: two of unknown types, one of another device at a
    // listed address.
    EXPECT_EQ(list.UnknownTypeAnswers(), 2);
    EXPECT_EQ(list.RepeatedAnswers(), 1);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.Devices()[0].IPAddress, u"10.0.0.5"_s);
    EXPECT_EQ(list.Devices()[0].Options[OptionSlot::DeviceName].toText(), u"first"_s);
    EXPECT_EQ(list.Devices()[1].MAC, 0u);
    EXPECT_EQ(list.Devices()[1].Source, 0x0002'0A00'0008'CCA5ULL);

    // The next delivery repeats every answer so far: nothing is listed twice.
    answers.push_back(answer(u"10.0.0.9"_s, 0x11000400));
    EXPECT_EQ(list.AnswersArrived(answers), 1);
    EXPECT_EQ(list.size(), 3);

    list.Clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.AnswersArrived(answers), 3);
}
