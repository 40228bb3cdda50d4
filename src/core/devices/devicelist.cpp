#include "core/devices/devicelist.h"

#include "core/config/devicetypes.h"

qsizetype TDeviceList::AnswersArrived(const TAnswerList &answers)
{
    const qsizetype before = m_devices.size();
    for (const auto &answer : answers) {
        if (!IsKnownDeviceType(answer->Options[OptionSlot::DeviceType].toU32()))
            continue;
        // A device answers every request of a scan and each delivery repeats all answers so
        // far: a hash of the listed addresses keeps this linear in the number of answers.
        if (m_addresses.contains(answer->PeerIP))
            continue;
        m_addresses.insert(answer->PeerIP);
        m_devices.append(TInfo{answer->Source, answer->MAC, answer->PeerIP, answer->Options});
    }
    return m_devices.size() - before;
}

void TDeviceList::Clear()
{
    m_devices.clear();
    m_addresses.clear();
}
