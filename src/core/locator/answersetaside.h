#pragma once

#include <QMap>
#include <QString>
#include <QtGlobal>

// What the bounds of the answer list kept out of it: answers, the devices they named, and the
// hosts they came from with the answers of each.
struct TAnswersSetAside
{
    qint64 Answers = 0;
    qint64 Devices = 0;
    // More devices were set aside than could be told apart: Devices is a lower bound.
    bool DevicesCapped = false;
    // Address -> answers set aside; the first TLockedAnswerList::MaxSenders hosts are named.
    QMap<QString, qint64> Hosts;
};
