#include "core/devices/devicelist.h"

#include "core/devices/devicetypes.h"

#include <algorithm>

namespace {

// Other addresses kept of one device: enough to see a clone or a second address.
constexpr qsizetype MaxOtherAddresses = 16;

} // namespace

qsizetype TDeviceList::AnswersArrived(const TAnswerList &answers)
{
    const qsizetype before = m_devices.size();
    std::vector<bool> seen(size_t(before), false);
    Take(answers, seen);
    m_removed = std::count(seen.cbegin(), seen.cend(), false);
    if (m_removed == 0)
        return m_devices.size() - before;
    // Rare (a host over the bounds, once), so the list is simply built again; the answers
    // keep their order, so the devices that stay keep theirs.
    const qsizetype removed = m_removed;
    Clear();
    std::vector<bool> none;
    Take(answers, none);
    m_removed = removed;
    return m_devices.size() - (before - removed);
}

void TDeviceList::Take(const TAnswerList &answers, std::vector<bool> &seen)
{
    m_unknownType = 0;
    m_repeated = 0;
    for (const auto &answer : answers) {
        if (!IsKnownDeviceType(answer->Options[OptionSlot::DeviceType].toU32())) {
            ++m_unknownType;
            continue;
        }
        // A device answers every request of a scan and each delivery repeats all answers so
        // far: a hash of the listed devices keeps this linear in the number of answers.
        if (const auto listed = m_indexOf.constFind(answer->Source); listed != m_indexOf.cend()) {
            TInfo &device = m_devices[*listed];
            if (device.IPAddress != answer->PeerIP) {
                ++m_repeated;
                // Bounded: a host that answers for a MAC from many addresses costs little.
                if (device.AlsoAt.size() < MaxOtherAddresses &&
                    !device.AlsoAt.contains(answer->PeerIP))
                    device.AlsoAt.append(answer->PeerIP);
            } else if (size_t(*listed) < seen.size())
                seen[size_t(*listed)] = true;
            continue;
        }
        m_indexOf.insert(answer->Source, m_devices.size());
        qsizetype &atAddress = m_countAt[answer->PeerIP];
        ++atAddress;
        // The first device to share an address brings the one listed before it into conflict.
        if (atAddress == 2)
            m_inConflict += 2;
        else if (atAddress > 2)
            ++m_inConflict;
        TInfo device;
        device.Source = answer->Source;
        device.MAC = answer->MAC;
        device.IPAddress = answer->PeerIP;
        device.Options = answer->Options;
        device.LocalIP = answer->LocalIP;
        m_devices.append(std::move(device));
    }
}

bool TDeviceList::InAddressConflict(qsizetype index) const
{
    return index >= 0 && index < m_devices.size() &&
           m_countAt.value(m_devices.at(index).IPAddress) > 1;
}

void TDeviceList::Clear()
{
    m_devices.clear();
    m_indexOf.clear();
    m_countAt.clear();
    m_inConflict = 0;
    m_unknownType = 0;
    m_repeated = 0;
    m_removed = 0;
}
