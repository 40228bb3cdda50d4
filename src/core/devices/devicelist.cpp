#include "core/devices/devicelist.h"

#include "core/config/devicetypes.h"

#include <algorithm>

qsizetype TDeviceList::AnswersArrived(const TAnswerList &answers)
{
    const qsizetype before = m_devices.size();
    qsizetype known = 0;
    m_unknownType = 0;
    for (const auto &answer : answers) {
        if (!IsKnownDeviceType(answer->Options[OptionSlot::DeviceType].toU32())) {
            ++m_unknownType;
            continue;
        }
        ++known;
        // A device answers every request of a scan and each delivery repeats all answers so
        // far: a hash of the listed addresses keeps this linear in the number of answers.
        if (m_addresses.contains(answer->PeerIP))
            continue;
        m_addresses.insert(answer->PeerIP);
        m_devices.append(
            TInfo{answer->Source, answer->MAC, answer->PeerIP, answer->Options, answer->LocalIP});
    }
    // Every listed device accounts for one answer of the list: its first.
    m_repeated = std::max<qsizetype>(0, known - m_devices.size());
    return m_devices.size() - before;
}

void TDeviceList::Clear()
{
    m_devices.clear();
    m_addresses.clear();
    m_unknownType = 0;
    m_repeated = 0;
}
