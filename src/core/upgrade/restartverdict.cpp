/*
 * Judges a device's state after its upload from what one scan saw of it, and orders two firmware
 * texts by the numbers in them. JudgeRestart first decides whether a restart was seen: another
 * firmware text, another address, or confirmed silence. Once one was, it judges the firmware text
 * against the expected text when one is given, or against the old text through IsOlderVersion when
 * none is. An empty Outcome is returned only while the wait is not over, so the caller scans
 * again.
 */
#include "core/upgrade/restartverdict.h"

#include "core/upgrade/fleetupgrade.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace {

// Splits the text into runs of decimal digits, keeping at most the first 18 digits of each run so
// the value always fits a qulonglong; "v2.10-rc1" gives [2, 10, 1], and text with no digit gives
// an empty list.
QList<qulonglong> NumbersOf(const QString &text)
{
    QList<qulonglong> numbers;
    QString run;
    const auto flush = [&] {
        if (!run.isEmpty())
            numbers.append(run.left(18).toULongLong());
        run.clear();
    };
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            run.append(c);
        else
            flush();
    }
    // A run that reaches the end of the text is only added here.
    flush();
    return numbers;
}

QString Shown(const QString &firmware)
{
    return firmware.isEmpty() ? u"no firmware text"_s : firmware;
}

} // namespace

bool IsOlderVersion(const QString &after, const QString &before)
{
    const QList<qulonglong> a = NumbersOf(after);
    const QList<qulonglong> b = NumbersOf(before);
    if (a.isEmpty() || b.isEmpty())
        return false;
    // A list that is a prefix of the other counts as older: "2.4" against "2.4.1" is older, and
    // [2, 4, 1] against [2, 10] is older because 4 < 10.
    return std::lexicographical_compare(a.cbegin(), a.cend(), b.cbegin(), b.cend());
}

TRestartVerdict JudgeRestart(const TRestartFacts &facts)
{
    // With no answer in this scan, the only verdict once the wait ends is NotSeenAgain; before
    // that, the device is looked for again.
    if (!facts.Sighting) {
        if (!facts.WaitOver)
            return {};
        return {TFleetState::NotSeenAgain, {}};
    }
    const QString &before = facts.FirmwareBefore;
    const QString &after = facts.Sighting->Firmware;
    const bool changed = after != before;
    // One scan may be lost on the way: silence then the old text again is taken as a restart
    // only when the next scan agrees, or the silence lasted more than one scan.
    const bool silenceConfirmed =
        facts.SilentScans >= 2 || (facts.SilentScans == 1 && facts.OldAnswersSinceSilence >= 2);
    // For example, SilentScans 1 with OldAnswersSinceSilence 1 is not yet a restart; if the next
    // answer is again the old text, the count reaches 2 and it is one.
    const bool restarted = changed || facts.Sighting->Moved || silenceConfirmed;

    if (!restarted) {
        if (!facts.WaitOver)
            return {};
        return {TFleetState::Unchanged,
                u"Still %1: it answered throughout the wait and may not have restarted"_s.arg(
                    Shown(after))};
    }
    // A configuration or archive upload needs only the restart, so this check comes before any
    // firmware text check.
    if (facts.ConfigurationOnly)
        return {TFleetState::Back, u"Back with %1"_s.arg(Shown(after))};
    // An empty text after a restart is unexpected even when no expected text is known.
    if (after.isEmpty())
        return {TFleetState::UnexpectedVersion, u"%1 -> no firmware text"_s.arg(Shown(before))};
    // When an expected text is known, only an exact match verifies, and an unchanged text is
    // reported as Unchanged.
    if (!facts.Expected.isEmpty()) {
        if (after == facts.Expected)
            return {TFleetState::Verified, u"%1 -> %2"_s.arg(Shown(before), after)};
        if (!changed)
            return {TFleetState::Unchanged, u"Still %1 after its restart"_s.arg(after)};
        return {TFleetState::UnexpectedVersion,
                u"%1 -> %2, expected %3"_s.arg(Shown(before), after, facts.Expected)};
    }
    if (!changed)
        return {TFleetState::Unchanged, u"Still %1 after its restart"_s.arg(after)};
    // Without an expected text, any changed text that is not older verifies, including texts with
    // no numbers, since IsOlderVersion is then false.
    if (IsOlderVersion(after, before))
        return {TFleetState::UnexpectedVersion,
                u"%1 -> %2: an older version"_s.arg(Shown(before), after)};
    return {TFleetState::Verified, u"%1 -> %2"_s.arg(Shown(before), after)};
}
