#include "core/devices/devicelist.h"

#include "core/config/devicetypes.h"

qsizetype TDeviceList::AnswersArrived(const TAnswerList &answers)
{
    const qsizetype before = m_devices.size();
    m_unknownType = 0;
    m_repeated = 0;
    for (const auto &answer : answers) {
        if (!IsKnownDeviceType(answer->Options[OptionSlot::DeviceType].toU32())) {
            ++m_unknownType;
            continue;
        }
        // A device answers every request of a scan and each delivery repeats all answers so
        // far: a hash of the listed addresses keeps this linear in the number of answers.
        if (const auto listed = m_sourceOf.constFind(answer->PeerIP); listed != m_sourceOf.cend()) {
            if (*listed != answer->Source)
                ++m_repeated;
            continue;
        }
        m_sourceOf.insert(answer->PeerIP, answer->Source);
        m_devices.append(
            TInfo{answer->Source, answer->MAC, answer->PeerIP, answer->Options, answer->LocalIP});
    }
    return m_devices.size() - before;
}

void TDeviceList::Clear()
{
    m_devices.clear();
    m_sourceOf.clear();
    m_unknownType = 0;
    m_repeated = 0;
}
