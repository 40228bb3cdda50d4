/*
 * Tests two parts of the upgrade flow: how `JudgeRestart` turns what the scans saw of a device
 * after its restart into an outcome and a note, and which fleet state moves are allowed. The table
 * test passes each case's seven inputs to `JudgeRestart` in order. It compares the outcome, where
 * an empty one means no verdict yet, and the start of the note. The second test checks
 * `IsFleetTransition` pair by pair, then drives a `TFleetDevice` through `MoveTo` to show that a
 * judged device keeps its state and note.
 */
#include "core/upgrade/fleetdevice.h"
#include "core/upgrade/restartverdict.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using S = TFleetState;

// One row of the verdict table. Its first seven fields after the name feed `JudgeRestart` in
// declaration order, and the last two hold the expected result.
struct TCase
{
    const char *Name;
    QString Before;
    // Empty when the scans did not find the device, as in the silent cases.
    std::optional<TRestartSighting> Sighting;
    int SilentScans;
    // Together with `SilentScans`, this decides whether a restart happened: one silent scan with
    // one old answer gives no verdict yet, while two old answers or two silent scans give
    // Unchanged "after its restart".
    int OldAnswersSinceSilence;
    // Once true, a case that would still wait gets a final outcome: Unchanged for a device that
    // answered throughout, NotSeenAgain for one that stayed silent.
    bool WaitOver;
    // Empty lets any newer version verify; when set, only this text verifies, and any other text
    // is UnexpectedVersion naming both.
    QString Expected;
    // For a configuration list, any return counts as success (Back), even with the old text or no
    // firmware text.
    bool ConfigurationOnly;
    // `std::nullopt` means the verdict is still open.
    std::optional<S> Outcome;
    QString Note; // the note's start, when it matters
};

// The second field is false in both; the one case that sets it true still verifies on the new
// text.
const TRestartSighting Old{u"2.4.1"_s, false};
const TRestartSighting New{u"2.5.0"_s, false};

class RestartVerdictTable : public testing::TestWithParam<TCase>
{
};

TEST_P(RestartVerdictTable, JudgesFromWhatTheScansSaw)
{
    const TCase &c = GetParam();
    // The braced list must follow the order of `JudgeRestart`'s input members, because it is
    // aggregate initialisation by position.
    const TRestartVerdict verdict =
        JudgeRestart({c.Before, c.Sighting, c.SilentScans, c.OldAnswersSinceSilence, c.WaitOver,
                      c.Expected, c.ConfigurationOnly});
    EXPECT_EQ(verdict.Outcome, c.Outcome);
    // An empty expected note matches any note, since every string starts with the empty one. On
    // failure, the actual note is printed.
    EXPECT_TRUE(verdict.Note.startsWith(c.Note)) << verdict.Note.toStdString();
}

// Versions compare part by part as numbers, not as text. For 2.10 to 2.9, the second parts are 10
// and 9, so 2.9 is older and gives UnexpectedVersion, although "2.9" sorts after "2.10" as a
// string. Reaching the same version as expected counts only after a silence: with 2 silent scans
// and 1 answer it verifies, but with none there is no verdict.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestartVerdictTable,
    testing::Values(
        // Still the old text, never silent: it has not restarted yet, until the wait is over.
        TCase{"old_text_within_the_wait", u"2.4.1"_s, Old, 0, 0, false, {}, false, {}, {}},
        TCase{"old_text_throughout_the_wait",
              u"2.4.1"_s,
              Old,
              0,
              0,
              true,
              {},
              false,
              S::Unchanged,
              u"Still 2.4.1: it answered throughout"_s},
        TCase{
            "new_text", u"2.4.1"_s, New, 0, 0, false, {}, false, S::Verified, u"2.4.1 -> 2.5.0"_s},
        TCase{"new_text_after_silence",
              u"2.4.1"_s,
              New,
              3,
              0,
              false,
              {},
              false,
              S::Verified,
              u"2.4.1 -> 2.5.0"_s},
        TCase{"back_elsewhere_with_the_new_text",
              u"2.4.1"_s,
              TRestartSighting{u"2.5.0"_s, true},
              0,
              0,
              false,
              {},
              false,
              S::Verified,
              u"2.4.1 -> 2.5.0"_s},
        // A rescue loader, a fall back to the other bank.
        TCase{"empty_text",
              u"2.4.1"_s,
              TRestartSighting{{}, false},
              2,
              0,
              false,
              {},
              false,
              S::UnexpectedVersion,
              u"2.4.1 -> no firmware text"_s},
        TCase{"older_text",
              u"2.4.1"_s,
              TRestartSighting{u"2.3.9"_s, false},
              2,
              0,
              false,
              {},
              false,
              S::UnexpectedVersion,
              u"2.4.1 -> 2.3.9"_s},
        TCase{"older_by_number_not_by_letter",
              u"2.10"_s,
              TRestartSighting{u"2.9"_s, false},
              0,
              0,
              false,
              {},
              false,
              S::UnexpectedVersion,
              u"2.10 -> 2.9"_s},
        TCase{"newer_by_number_not_by_letter",
              u"2.9"_s,
              TRestartSighting{u"2.10"_s, false},
              0,
              0,
              false,
              {},
              false,
              S::Verified,
              u"2.9 -> 2.10"_s},
        // With the expected version known, only it verifies.
        TCase{"expected_text", u"2.4.1"_s, New, 2, 0, false, u"2.5.0"_s, false, S::Verified,
              u"2.4.1 -> 2.5.0"_s},
        TCase{"other_than_expected", u"2.4.1"_s, TRestartSighting{u"2.6.0"_s, false}, 2, 0, false,
              u"2.5.0"_s, false, S::UnexpectedVersion, u"2.4.1 -> 2.6.0, expected 2.5.0"_s},
        TCase{"forced_same_version_after_a_restart", u"2.5.0"_s, New, 2, 1, false, u"2.5.0"_s,
              false, S::Verified, u"2.5.0 -> 2.5.0"_s},
        TCase{"forced_same_version_never_silent",
              u"2.5.0"_s,
              New,
              0,
              0,
              false,
              u"2.5.0"_s,
              false,
              std::nullopt,
              {}},
        // One lost scan is no restart: the old text after it needs a second scan to agree.
        TCase{"old_text_after_one_silent_scan",
              u"2.4.1"_s,
              Old,
              1,
              1,
              false,
              {},
              false,
              std::nullopt,
              {}},
        TCase{"old_text_twice_after_one_silent_scan",
              u"2.4.1"_s,
              Old,
              1,
              2,
              false,
              {},
              false,
              S::Unchanged,
              u"Still 2.4.1 after its restart"_s},
        TCase{"old_text_after_two_silent_scans",
              u"2.4.1"_s,
              Old,
              2,
              1,
              false,
              {},
              false,
              S::Unchanged,
              u"Still 2.4.1 after its restart"_s},
        TCase{"old_text_after_restart_expected_known", u"2.4.1"_s, Old, 2, 1, false, u"2.5.0"_s,
              false, S::Unchanged, u"Still 2.4.1 after its restart"_s},
        // Silent: looked for until the wait is over.
        TCase{"silent_within_the_wait", u"2.4.1"_s, {}, 4, 0, false, {}, false, {}, {}},
        TCase{"silent_at_the_end", u"2.4.1"_s, {}, 4, 0, true, {}, false, S::NotSeenAgain, {}},
        // A configuration list need not change the firmware text: back is the success.
        TCase{"configuration_back",
              u"2.4.1"_s,
              Old,
              2,
              1,
              false,
              {},
              true,
              S::Back,
              u"Back with 2.4.1"_s},
        TCase{"configuration_back_with_no_text", u"2.4.1"_s, TRestartSighting{{}, false}, 2, 0,
              false, u"2.5.0"_s, true, S::Back, u"Back with no firmware text"_s},
        TCase{"configuration_never_went_away",
              u"2.4.1"_s,
              Old,
              0,
              0,
              true,
              {},
              true,
              S::Unchanged,
              u"Still 2.4.1: it answered throughout"_s}),
    [](const testing::TestParamInfo<TCase> &param) { return std::string(param.param.Name); });

// A state pair and whether `IsFleetTransition` should allow it.
struct TTransition
{
    S From;
    S To;
    bool Allowed;
};

TEST(FleetTransitions, OnlyTheRunsOwnOrderAndARetrysWayBack)
{
    // The allowed rows are the run's forward steps plus the way back for a retry from Failed, and
    // NotSeenAgain to Verified for a device found later. The refused rows leave a final outcome or
    // judge a device that never restarted.
    const TTransition cases[] = {
        {S::Waiting, S::Sending, true},
        {S::Sending, S::Programming, true},
        {S::Programming, S::Restarting, true},
        {S::Restarting, S::Verified, true},
        {S::Restarting, S::Back, true},
        {S::Failed, S::Waiting, true},
        {S::Failed, S::Restarting, true},
        {S::NotSeenAgain, S::Verified, true},
        // An outcome is final; a device in the queue has no restart to judge.
        {S::Verified, S::Sending, false},
        {S::Skipped, S::Waiting, false},
        {S::Unchanged, S::Waiting, false},
        {S::Waiting, S::Verified, false},
        {S::Sending, S::Verified, false},
        {S::NotStarted, S::Sending, false},
        {S::Restarting, S::Waiting, false},
    };
    // On failure, both states are named through `FleetStateKey`.
    for (const TTransition &c : cases)
        EXPECT_EQ(IsFleetTransition(c.From, c.To), c.Allowed)
            << FleetStateKey(c.From).toStdString() << " -> " << FleetStateKey(c.To).toStdString();

    TFleetDevice device({});
    ASSERT_TRUE(device.MoveTo(S::Sending));
    // This skips Programming: `MoveTo` still accepts Sending to Restarting here, although the
    // table lists only Sending to Programming.
    ASSERT_TRUE(device.MoveTo(S::Restarting));
    // The note passed with a move becomes the row's note.
    ASSERT_TRUE(device.MoveTo(S::Verified, u"2.4.1 -> 2.5.0"_s));
    // A late report of the upload cannot take a judged device back.
    EXPECT_FALSE(device.MoveTo(S::Sending, u"late"_s));
    // A refused move changes nothing: the state stays Verified and the "late" note is not written.
    EXPECT_EQ(device.State(), S::Verified);
    EXPECT_EQ(device.Row().Note, u"2.4.1 -> 2.5.0"_s);
}

} // namespace
