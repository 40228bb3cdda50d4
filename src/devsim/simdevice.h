#pragma once

#include "devsim/simrequest.h"

#include "core/locator/optionvalue.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <limits>
#include <optional>

// Ways a simulated device spoils its answers, to exercise the receiver's checks.
enum class TMalformKind
{
    None,
    Short,      // cut to fewer bytes than the header
    Protocol,   // ProtocolId 00 02
    Reserved,   // a non-zero reserved byte
    Truncated,  // the last option claims more bytes than follow
    ZeroSource, // the value part of Source all zero
    NoEndMark,  // the end mark left off
};

// A behaviour setting with a value for some wire commands and a default for the others, so
// that a device can, say, answer scans but ignore settings writes.
template <typename T> struct TPerCommand
{
    T Default;
    QHash<quint8, T> Commands;

    T For(quint8 command) const { return Commands.value(command, Default); }
};

// What a device does once an upload's closing exchange is acknowledged, as a real one restarts
// on the firmware it has just written.
struct TSimRestart
{
    int Seconds = 0;     // how long it answers nothing, scans included
    bool Returns = true; // false: it never answers again
    // The firmware text it reports afterwards; empty keeps the one it had.
    std::optional<QString> Firmware;
    // The address it answers from afterwards (one the host has); 0 keeps its own.
    quint32 Address = 0;
    // Scans it still answers with its old text before it goes down, as a device that writes
    // its flash before restarting.
    int ScansBefore = 0;
    // It restarts on the closing request even when it does not acknowledge it (silent for
    // it), as a device whose closing acknowledgement is lost on the way.
    bool WithoutAck = false;
};

// How a simulated device departs from a well-behaved one.
struct TSimBehaviour
{
    TPerCommand<bool> Silent{false, {}};  // receives and logs requests, never answers
    TPerCommand<int> AckFrom{1, {}};      // answers only from its n-th request on
    TPerCommand<int> AnswerLimit{-1, {}}; // answers at most this often; -1 without limit
    bool Broadcast = false;               // answers to 255.255.255.255 instead of the requester
    bool SourceIPForm = false;            // names itself by the IP form instead of the MAC form
    int DelayMs = 0;                      // answers this late
    bool IgnoreSettings = false;          // acknowledges settings writes but keeps its own
    // After it acknowledges a settings write it answers no scan for this long, as a device
    // that restarts its network to take a new address.
    int QuietAfterSettingsMs = 0;
    // false: after it acknowledges a settings write it never answers a scan again, so the
    // write is acknowledged but never confirmed.
    bool ScansAfterSettings = true;
    TMalformKind Malformed = TMalformKind::None;
    // Ack tag per wire command where it differs from the usual one; 0 answers without one.
    QHash<quint8, quint16> AckTags;
    // Scans, counted from 1, in which the device stays silent, as one unplugged for a while or
    // plugged in late. A scan is a run of scan requests: one that comes ScanGapMs or more
    // after the previous one begins the next scan.
    QSet<int> AbsentScans;
    int ScanGapMs = 1500;
    // Without it an upload changes nothing on the device.
    std::optional<TSimRestart> Restart;
};

// A device that went down for good stays restarting until this time.
inline constexpr qint64 SimNeverBack = std::numeric_limits<qint64>::max();

struct TSimDevice
{
    quint32 IP = 0;
    quint64 MAC = 0;
    quint16 Family = 0x1325;
    // What it reports for tags 1 to 15; slot 12 holds its type code.
    TOptions Options;
    TSimBehaviour Behaviour;

    // Requests addressed to it and answers sent, per wire command.
    QHash<quint8, int> RequestCount;
    QHash<quint8, int> AnswerCount;
    // The scan it is in and when its last scan request came, on the simulator's clock.
    int Scan = 0;
    qint64 LastScanRequestMs = 0;
    // While it restarts: when it answers again (SimNeverBack: never).
    std::optional<qint64> RestartEndsMs;
    // Scans still to answer before a restart that was asked for begins.
    std::optional<int> RestartAfterScans;
    // After a settings write: until when it answers no scan (SimNeverBack: never).
    std::optional<qint64> ScansQuietUntilMs;
};

// The locator address it puts in Source and accepts settings writes at.
quint64 SelfAddress(const TSimDevice &device);

// Whether the datagram is a request at all: other devices' answers carry a Source.
bool IsRequest(const TSimRequest &request);
bool IsAddressed(const TSimDevice &device, const TSimRequest &request);

// The ack tag the device puts into its answer to this wire command, as its type's upgrade
// path expects it unless the behaviour says otherwise; 0 for none.
quint16 AckTagFor(const TSimDevice &device, quint8 command);

// The answer datagram: the device's settings for the asked tags, in the asked order, then the
// ack tag, if any. Unspoilt; MalformAnswer spoils it as the behaviour says.
QByteArray BuildDeviceAnswer(const TSimDevice &device, quint8 command, const QList<quint16> &tags);
QByteArray MalformAnswer(QByteArray answer, TMalformKind kind);

// Stores the settings a write request carries; returns whether any was taken.
bool ApplySettingsWrite(TOptions &options, const TSimRequest &request);

// Whether the device's acknowledgement of this wire command ends an upload, so that the device
// restarts after it: the archive close for an archive type, which hears two requests before it,
// otherwise the only request of the upload (the transfer goes to the file servers).
bool IsClosingExchange(const TSimDevice &device, quint8 command);

// Ends a restart whose time has come: the device takes its new firmware text and address.
// Returns whether it did.
bool FinishRestart(TSimDevice &device, qint64 nowMs);

struct TSimReaction
{
    bool Addressed = false;
    bool SettingsApplied = false;
    bool RestartStarted = false;  // its answer closed an upload: it restarts now
    bool RestartFinished = false; // it came back from a restart before this datagram
    std::optional<QByteArray> Answer;
};

// What the device does with one datagram that came at `nowMs` (milliseconds on a steady clock):
// counts it, applies a settings write it acknowledges, and builds its answer when its
// behaviour lets it answer. While it restarts it hears nothing.
TSimReaction ReactToRequest(TSimDevice &device, const TSimRequest &request, qint64 nowMs = 0);
