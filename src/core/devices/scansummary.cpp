/*
 * Turns the counts of a finished scan into a TScanSummary, then renders it in two forms: a
 * one-line text and a JSON object. SummarizeScan gathers the figures from two places. Counts of
 * answers that never became devices come from the command outcome. Counts judged while listing
 * come from the device list. FormatScanSummary builds the text from parts joined by "; ".
 * ScanSummaryJson carries the same figures and embeds that text under "text". Set-aside hosts
 * appear in the same most-answers-first order in both.
 */
#include "core/devices/scansummary.h"

#include "core/branding/edition.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Picks the singular only for exactly 1, so 0 reads as "0 devices" and 1 as "1 device".
QString Count(qint64 n, const QString &one, const QString &many)
{
    return u"%1 %2"_s.arg(n).arg(n == 1 ? one : many);
}

QString Adapters(const QMap<QString, QString> &sentFrom)
{
    QStringList parts;
    for (auto it = sentFrom.cbegin(); it != sentFrom.cend(); ++it)
        parts << (it.value().isEmpty() ? it.key() : it.value() + u' ' + it.key());
    return parts.join(u", "_s);
}

// The hosts over the bounds, those that sent most first.
QList<std::pair<QString, qint64>> HostsByAnswers(const QMap<QString, qint64> &hosts)
{
    QList<std::pair<QString, qint64>> sorted;
    sorted.reserve(hosts.size());
    for (auto it = hosts.cbegin(); it != hosts.cend(); ++it)
        sorted.append({it.key(), it.value()});
    // The sort is stable and the map yields hosts in address order, so hosts with equal counts
    // stay in address order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    return sorted;
}

// For Answers 7, Devices 2 with DevicesCapped, and hosts a:4, b:1, c:1, d:1, this gives "at least
// 2 devices and 7 answers set aside from 4 hosts (a, b, c and 1 more): beyond the scan's limits".
// Of the tied hosts, b and c are named because they come first by address.
QString SetAsideText(const TAnswersSetAside &s)
{
    constexpr qsizetype Named = 3;
    QString what = Count(s.Answers, u"answer"_s, u"answers"_s);
    // With no device count, the text starts with the answers alone.
    if (s.Devices > 0)
        what = u"%1%2 and %3"_s.arg(s.DevicesCapped ? u"at least "_s : QString(),
                                    Count(s.Devices, u"device"_s, u"devices"_s), what);
    const auto hosts = HostsByAnswers(s.Hosts);
    QStringList named;
    for (qsizetype i = 0; i < std::min(Named, hosts.size()); ++i)
        named << hosts.at(i).first;
    QString from = named.join(u", "_s);
    if (hosts.size() > Named)
        from += u" and %1 more"_s.arg(hosts.size() - Named);
    return u"%1 set aside from %2 (%3): beyond the scan's limits"_s.arg(
        what, Count(hosts.size(), u"host"_s, u"hosts"_s), from);
}

} // namespace

TScanSummary SummarizeScan(const TCommandOutcome &outcome, const TDeviceList &devices)
{
    TScanSummary s;
    // The device count comes from the list, while Received counts every datagram that came back.
    // Received can therefore be non-zero while Devices is 0, for example when every answer came
    // from another edition.
    s.Devices = devices.size();
    s.Received = outcome.Counts.Received;
    s.OtherFamily = outcome.Counts.OtherFamily;
    s.UnknownType = devices.UnknownTypeAnswers();
    s.Malformed = outcome.Counts.Malformed;
    s.Repeated = devices.RepeatedAnswers();
    s.Conflicts = devices.DevicesInConflict();
    s.SetAside = outcome.Counts.SetAside;
    s.SentFrom = outcome.SentFrom;
    return s;
}

QString FormatScanSummary(const TScanSummary &s)
{
    QStringList parts;
    // When nothing was received, every other count is left out of the text. Only the adapters
    // follow, and then the firewall sentence.
    if (s.Received == 0) {
        parts << u"No device answered"_s;
    } else {
        // Written even when it is 0, so a scan whose answers were all ignored still shows "0
        // devices" before the reasons.
        parts << Count(s.Devices, u"device"_s, u"devices"_s);
        for (auto it = s.OtherFamily.cbegin(); it != s.OtherFamily.cend(); ++it) {
            parts << u"%1 of the %2 edition ignored"_s.arg(
                Count(it.value(), u"answer"_s, u"answers"_s), EditionNameForFamily(it.key()));
        }
        if (s.UnknownType > 0)
            parts << Count(s.UnknownType, u"answer of an unknown device type"_s,
                           u"answers of unknown device types"_s);
        if (s.Malformed > 0)
            parts << Count(s.Malformed, u"malformed datagram"_s, u"malformed datagrams"_s);
        if (s.Conflicts > 0)
            parts << u"%1 in address conflict"_s.arg(Count(s.Conflicts, u"device"_s, u"devices"_s));
        if (s.Repeated > 0)
            parts << Count(s.Repeated, u"answer of a listed device from another address"_s,
                           u"answers of listed devices from other addresses"_s);
        if (s.SetAside.Answers > 0)
            parts << SetAsideText(s.SetAside);
    }
    // Appended in both branches, so a silent scan still says where its requests went, e.g. "No
    // device answered; sent from eth0 10.0.0.5. …".
    if (!s.SentFrom.isEmpty())
        parts << u"sent from "_s + Adapters(s.SentFrom);
    QString text = parts.join(u"; "_s);
    // The firewall sentence is added after the join, so it follows a full stop rather than a "; ".
    if (s.Received == 0)
        text += u". The firewall must let UDP port 52389 in and out."_s;
    return text;
}

QJsonObject ScanSummaryJson(const TScanSummary &s)
{
    QJsonObject otherEditions;
    // Keys are edition names rather than family codes, because the JSON uses the names the text
    // shows.
    for (auto it = s.OtherFamily.cbegin(); it != s.OtherFamily.cend(); ++it)
        otherEditions.insert(EditionNameForFamily(it.key()), it.value());
    QJsonArray setAsideHosts;
    for (const auto &[address, answers] : HostsByAnswers(s.SetAside.Hosts))
        setAsideHosts.append(QJsonObject{{u"address"_s, address}, {u"answers"_s, answers}});
    QJsonArray sentFrom;
    for (auto it = s.SentFrom.cbegin(); it != s.SentFrom.cend(); ++it)
        sentFrom.append(QJsonObject{{u"address"_s, it.key()}, {u"interface"_s, it.value()}});
    return QJsonObject{{u"devices"_s, s.Devices},
                       {u"received"_s, s.Received},
                       {u"otherEditions"_s, otherEditions},
                       {u"unknownType"_s, s.UnknownType},
                       {u"malformed"_s, s.Malformed},
                       {u"repeated"_s, s.Repeated},
                       {u"conflicts"_s, s.Conflicts},
                       {u"setAside"_s, s.SetAside.Answers},
                       {u"setAsideDevices"_s, s.SetAside.Devices},
                       {u"setAsideDevicesCapped"_s, s.SetAside.DevicesCapped},
                       {u"setAsideHosts"_s, setAsideHosts},
                       {u"sentFrom"_s, sentFrom},
                       {u"text"_s, FormatScanSummary(s)}};
}
