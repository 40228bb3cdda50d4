/*
 * Builds the status bar's one-line scan summary from a TScanSummary: parts joined by "; ", each
 * count in translated text with plural forms, and a firewall hint when no device answered.
 * HostsByAnswers orders the hosts whose answers were set aside.
 */
#include "gui/mainwindow/scansummarytext.h"

#include "core/branding/edition.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The hosts over the bounds, those that sent most first.
QStringList HostsByAnswers(const QMap<QString, qint64> &hosts)
{
    QList<std::pair<QString, qint64>> sorted;
    for (auto it = hosts.cbegin(); it != hosts.cend(); ++it)
        sorted.append({it.key(), it.value()});
    // The stable sort keeps hosts with equal counts in the map's key order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    QStringList names;
    for (const auto &host : sorted)
        names << host.first;
    return names;
}

} // namespace

QString TScanSummaryText::Format(const TScanSummary &s)
{
    // English keeps "1 device" apart from "%n devices"; a translation gives the plural forms
    // of its language to the second.
    const auto count = [](qint64 n, const char *one, const char *many) {
        // tr with a count picks the plural form: n = 3 gives "3 devices", and n = 1 uses the
        // separate "1 device" text.
        return n == 1 ? tr(one) : tr(many, nullptr, int(n));
    };
    const auto devices = [&](qint64 n) {
        return count(n, QT_TR_NOOP("1 device"), QT_TR_N_NOOP("%n devices"));
    };
    const auto answers = [&](qint64 n) {
        return count(n, QT_TR_NOOP("1 answer"), QT_TR_N_NOOP("%n answers"));
    };
    QStringList parts;
    // With no answers only "No device answered" and the adapters are shown; every other counter is
    // skipped.
    if (s.Received == 0) {
        parts << tr("No device answered");
    } else {
        parts << devices(s.Devices);
        // One part for each other edition family, e.g. "2 answers of the <name> edition ignored".
        for (auto it = s.OtherFamily.cbegin(); it != s.OtherFamily.cend(); ++it)
            parts << tr("%1 of the %2 edition ignored")
                         .arg(answers(it.value()), EditionNameForFamily(it.key()));
        if (s.UnknownType > 0)
            parts << count(s.UnknownType, QT_TR_NOOP("1 answer of an unknown device type"),
                           QT_TR_N_NOOP("%n answers of unknown device types"));
        if (s.Malformed > 0)
            parts << count(s.Malformed, QT_TR_NOOP("1 malformed datagram"),
                           QT_TR_N_NOOP("%n malformed datagrams"));
        if (s.Conflicts > 0)
            parts << tr("%1 in address conflict").arg(devices(s.Conflicts));
        if (s.Repeated > 0)
            parts << count(s.Repeated,
                           QT_TR_NOOP("1 answer of a listed device from another address"),
                           QT_TR_N_NOOP("%n answers of listed devices from other addresses"));
        if (s.SetAside.Answers > 0) {
            // At most three hosts are named.
            constexpr qsizetype Named = 3;
            const TAnswersSetAside &aside = s.SetAside;
            QString what = answers(aside.Answers);
            // With DevicesCapped the device count reads as a lower bound, e.g. "at least 5 devices
            // and 12 answers".
            if (aside.Devices > 0)
                what = (aside.DevicesCapped ? tr("at least %1 and %2") : tr("%1 and %2"))
                           .arg(devices(aside.Devices), what);
            const QStringList hosts = HostsByAnswers(aside.Hosts);
            QString from = hosts.mid(0, Named).join(u", "_s);
            // E.g. five hosts give "a, b, c and 2 more".
            if (hosts.size() > Named)
                from = tr("%1 and %2 more").arg(from).arg(hosts.size() - Named);
            parts << tr("%1 set aside from %2 (%3): beyond the scan's limits")
                         .arg(what,
                              count(hosts.size(), QT_TR_NOOP("1 host"), QT_TR_N_NOOP("%n hosts")),
                              from);
        }
    }
    if (!s.SentFrom.isEmpty()) {
        QStringList adapters;
        for (auto it = s.SentFrom.cbegin(); it != s.SentFrom.cend(); ++it)
            adapters << (it.value().isEmpty() ? it.key() : it.value() + u' ' + it.key());
        parts << tr("sent from %1").arg(adapters.join(u", "_s));
    }
    QString text = parts.join(u"; "_s);
    // The hint is appended after the last part without the "; " separator.
    if (s.Received == 0)
        text += tr(". The firewall must let UDP port 52389 in and out.");
    return text;
}
