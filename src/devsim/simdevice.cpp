/*
 * Models how one simulated device answers locator datagrams. ReactToRequest handles each datagram.
 * It first ends a restart whose time is up, then checks that the datagram is a request addressed
 * to this device. Next it counts the request and applies the behaviour's scan grouping, silence,
 * ack threshold and answer limit. Finally it builds the answer with BuildDeviceAnswer and spoils
 * it with MalformAnswer. All state between calls lives in the TSimDevice record, so datagrams must
 * be fed in arrival order on a clock that does not run backwards.
 */
#include "devsim/simdevice.h"

#include "core/devices/devicetypes.h"
#include "core/locator/locatordatagram.h"

#include <QtEndian>

#include <algorithm>

namespace {

// The low 48 bits of a locator address, its value part; all ones in the MAC form is the scan
// broadcast address.
constexpr quint64 ValueMask = 0xFFFF'FFFF'FFFFULL;

// Expects the buffer to end with the end mark FF FF. The mark is taken off, the tag (high byte
// first), a length byte and the bytes are appended, and the mark is put back. A 300-character text
// goes out as its first 255 bytes.
void appendTextOption(QByteArray &buffer, quint16 tag, const QString &text)
{
    // One byte per character, as devices send their texts; a length byte caps it at 255.
    const QByteArray bytes = text.toLatin1().left(255);
    buffer.chop(2);
    buffer.append(static_cast<char>(tag >> 8));
    buffer.append(static_cast<char>(tag & 0xFF));
    buffer.append(static_cast<char>(bytes.size()));
    buffer.append(bytes);
    buffer.append("\xFF\xFF", 2);
}

void appendSetting(QByteArray &buffer, quint16 tag, const TOptionValue &value)
{
    // Empty slots add nothing, so an asked tag without a value is simply missing from the answer.
    switch (value.kind()) {
    case TOptionValue::Kind::Empty:
        break;
    case TOptionValue::Kind::Text:
        appendTextOption(buffer, tag, value.toText());
        break;
    case TOptionValue::Kind::I32:
        AddOption(buffer, tag, TOptionValue::fromU32(value.toU32()));
        break;
    default:
        AddOption(buffer, tag, value);
        break;
    }
}

} // namespace

quint64 SelfAddress(const TSimDevice &device)
{
    return device.Behaviour.SourceIPForm ? MakeIPForm(device.IP) : MakeMacForm(device.MAC);
}

bool IsRequest(const TSimRequest &request)
{
    // Answers from other devices carry a non-zero Source value, so only requests, with ProtocolId
    // 1 and Reserved 0, pass.
    return request.ProtocolId == 1 && request.Reserved == 0 && (request.Source & ValueMask) == 0;
}

bool IsAddressed(const TSimDevice &device, const TSimRequest &request)
{
    // Scans are heard on the broadcast MAC form and on the device's own form, and settings writes
    // only on its own form. Every other command is heard only on the IP form of its current
    // address, whichever form the device names itself by.
    switch (request.Command) {
    case WireCommand::Scan:
        return request.Destination == MakeMacForm(ValueMask) ||
               request.Destination == SelfAddress(device);
    case WireCommand::WriteSettings:
        return request.Destination == SelfAddress(device);
    default:
        return request.Destination == MakeIPForm(device.IP);
    }
}

quint16 AckTagFor(const TSimDevice &device, quint8 command)
{
    // An entry in ackTags wins even when it is 0, which leaves the acknowledgement out.
    const auto it = device.Behaviour.AckTags.constFind(command);
    if (it != device.Behaviour.AckTags.cend())
        return it.value();
    // The upload handshakes acknowledge with the tag of the type's upgrade path: firmware by
    // FTP answers command 3 with its own tag, an archive upload answers command 4 as command 3.
    const qint32 method = DeviceUpgradeMethod(device.Options[OptionSlot::DeviceType].toU32());
    // For example, method 4 makes an Upload answer carry UploadAlt; methods outside 3 to 7 keep
    // the plain tags.
    const bool firmwareByFtp = method >= 3 && method <= 5;
    const bool archive = method >= 6 && method <= 7;
    switch (command) {
    case WireCommand::Upload:
        return firmwareByFtp ? AckTag::UploadAlt : AckTag::Upload;
    case WireCommand::UploadConfig:
        return archive ? AckTag::Upload : AckTag::Config;
    case WireCommand::Dropbear:
        return AckTag::Dropbear;
    case WireCommand::ArchiveClose:
        return AckTag::ArchiveClose;
    default:
        return 0;
    }
}

QByteArray BuildDeviceAnswer(const TSimDevice &device, quint8 command, const QList<quint16> &tags)
{
    // Source is written over bytes 8 to 15 in big-endian; its non-zero value part is what makes
    // IsRequest reject this answer.
    QByteArray answer = BuildRequest(command, 0, device.Family);
    qToBigEndian(SelfAddress(device), answer.data() + 8);
    for (quint16 tag : tags) {
        // Tag n reads slot n - 1; out-of-range tags are skipped, and a tag asked twice is appended
        // twice.
        if (tag >= 1 && tag <= OptionSlotCount)
            appendSetting(answer, tag, device.Options[tag - 1]);
    }
    if (const quint16 ack = AckTagFor(device, command))
        AddRequestTag(answer, ack);
    return answer;
}

QByteArray MalformAnswer(QByteArray answer, TMalformKind kind)
{
    // The offsets follow the header layout: Source at bytes 8 to 15 with its value part at 10 to
    // 15, ProtocolId ending at byte 17, and the reserved byte at 23.
    switch (kind) {
    case TMalformKind::None:
        break;
    case TMalformKind::Short:
        answer.truncate(20);
        break;
    case TMalformKind::Protocol:
        answer[17] = 2;
        break;
    case TMalformKind::Reserved:
        answer[23] = 1;
        break;
    case TMalformKind::Truncated:
        // A name option that promises 200 bytes and brings 2.
        answer.chop(2);
        // Tag 0x0007 with length byte 0xC8 (200), followed by only two bytes and no end mark.
        answer.append("\x00\x07\xC8"
                      "ab",
                      5);
        break;
    case TMalformKind::ZeroSource:
        std::fill(answer.begin() + 10, answer.begin() + 16, '\0');
        break;
    case TMalformKind::NoEndMark:
        answer.chop(2);
        break;
    }
    return answer;
}

// Only fixed-size settings are written: tags 1, 2, 3, 14 and 15 as four big-endian bytes, tag 4 as
// two and tag 6 as one. A value of any other size, and any other tag, is passed over without
// failing the write.
bool ApplySettingsWrite(TOptions &options, const TSimRequest &request)
{
    bool applied = false;
    for (const TSimOption &option : request.Options) {
        const QByteArray &v = option.Value;
        const int slot = option.Tag - 1;
        switch (option.Tag) {
        case 1:
        case 2:
        case 3:
        case 14:
        case 15:
            if (v.size() != 4)
                continue;
            options[slot] = TOptionValue::fromU32(qFromBigEndian<quint32>(v.constData()));
            break;
        case 4:
            if (v.size() != 2)
                continue;
            options[slot] = TOptionValue::fromU16(qFromBigEndian<quint16>(v.constData()));
            break;
        case 6:
            if (v.size() != 1)
                continue;
            options[slot] = TOptionValue::fromU8(static_cast<quint8>(v[0]));
            break;
        default:
            continue;
        }
        // Reached only after a value is stored, because every skip uses continue.
        applied = true;
    }
    return applied;
}

bool IsClosingExchange(const TSimDevice &device, quint8 command)
{
    const qint32 method = DeviceUpgradeMethod(device.Options[OptionSlot::DeviceType].toU32());
    if (method >= 6 && method <= 7)
        return command == WireCommand::ArchiveClose;
    return command == WireCommand::Upload || command == WireCommand::UploadConfig;
}

// Returns false while no restart runs or its time has not come; nowMs never reaches SimNeverBack,
// so a device that does not return stays down. RestartEndsMs is set only by StartRestart, which
// needs Behaviour.Restart, so the dereference below holds.
bool FinishRestart(TSimDevice &device, qint64 nowMs)
{
    if (!device.RestartEndsMs || nowMs < *device.RestartEndsMs)
        return false;
    device.RestartEndsMs.reset();
    const TSimRestart &restart = *device.Behaviour.Restart;
    if (restart.Firmware)
        device.Options[OptionSlot::FirmwareVersion] = TOptionValue::fromText(*restart.Firmware);
    if (restart.Address != 0) {
        device.IP = restart.Address;
        device.Options[OptionSlot::IPAddress] = TOptionValue::fromU32(restart.Address);
    }
    return true;
}

namespace {

// For example, Seconds 30 at nowMs 5000 ends the restart at 35000.
void StartRestart(TSimDevice &device, qint64 nowMs)
{
    const TSimRestart &restart = *device.Behaviour.Restart;
    device.RestartEndsMs = restart.Returns ? nowMs + qint64(restart.Seconds) * 1000 : SimNeverBack;
}

// Returns whether the device went down now; with ScansBefore 2 it answers two more scans and goes
// down at the start of the third.
bool BeginRestart(TSimDevice &device, qint64 nowMs)
{
    const TSimRestart &restart = *device.Behaviour.Restart;
    if (restart.ScansBefore > 0) {
        // Down only once it has answered that many more scans with its old text.
        device.RestartAfterScans = restart.ScansBefore;
        return false;
    }
    StartRestart(device, nowMs);
    return true;
}

} // namespace

TSimReaction ReactToRequest(TSimDevice &device, const TSimRequest &request, qint64 nowMs)
{
    TSimReaction reaction;
    // Done first, whether or not the datagram is addressed to the device, so a device whose time
    // is up answers this very datagram.
    reaction.RestartFinished = FinishRestart(device, nowMs);
    if (!IsRequest(request) || !IsAddressed(device, request))
        return reaction;
    reaction.Addressed = true;
    // Switched off, it neither counts nor answers what goes by.
    if (device.RestartEndsMs)
        return reaction;

    const quint8 command = request.Command;
    // Counts every addressed request, answered or not; AckFrom compares against this count, which
    // is 1 for the first request.
    const int seen = ++device.RequestCount[command];
    const TSimBehaviour &behaviour = device.Behaviour;
    if (command == WireCommand::Scan) {
        // With a ScanGapMs of 1500, requests at 0, 1000 and 3000 ms fall into scans 1, 1 and 2,
        // because the gap is measured from the previous request, not from the start of the scan.
        if (device.Scan == 0 || nowMs - device.LastScanRequestMs >= behaviour.ScanGapMs) {
            ++device.Scan;
            // The countdown drops once per new scan and fires below zero, so the scan that takes
            // it from 0 to -1 gets no answer.
            if (device.RestartAfterScans && --*device.RestartAfterScans < 0) {
                device.RestartAfterScans.reset();
                StartRestart(device, nowMs);
                reaction.RestartStarted = true;
                return reaction;
            }
        }
        device.LastScanRequestMs = nowMs;
        // Absent scans are still counted, so the numbers in AbsentScans match the scans as they
        // arrive.
        if (behaviour.AbsentScans.contains(device.Scan))
            return reaction;
        if (device.ScansQuietUntilMs && nowMs < *device.ScansQuietUntilMs)
            return reaction;
    }
    // AckFrom 3 leaves the first two requests unanswered; with WithoutAck set, a closing request
    // that goes unanswered here still starts the restart.
    if (behaviour.Silent.For(command) || seen < behaviour.AckFrom.For(command)) {
        if (behaviour.Restart && behaviour.Restart->WithoutAck &&
            IsClosingExchange(device, command))
            reaction.RestartStarted = BeginRestart(device, nowMs);
        return reaction;
    }
    const int limit = behaviour.AnswerLimit.For(command);
    // value gives 0 for a command never answered, so a limit of 0 blocks that command entirely.
    if (limit >= 0 && device.AnswerCount.value(command) >= limit)
        return reaction;

    QList<quint16> tags;
    switch (command) {
    case WireCommand::Scan:
        tags = request.Tags();
        break;
    case WireCommand::WriteSettings:
        // The answer goes out even when IgnoreSettings keeps the old values, and the quiet time is
        // set either way.
        if (!behaviour.IgnoreSettings)
            reaction.SettingsApplied = ApplySettingsWrite(device.Options, request);
        if (!behaviour.ScansAfterSettings)
            device.ScansQuietUntilMs = SimNeverBack;
        else if (behaviour.QuietAfterSettingsMs > 0)
            device.ScansQuietUntilMs = nowMs + behaviour.QuietAfterSettingsMs;
        break;
    case WireCommand::Upload:
    case WireCommand::UploadConfig:
    case WireCommand::Dropbear:
    case WireCommand::ArchiveClose:
        break;
    // Other commands are counted but never answered.
    default:
        return reaction;
    }
    // Counted before building, so AnswerLimit counts every answer given, spoilt or not.
    ++device.AnswerCount[command];
    reaction.Answer = MalformAnswer(BuildDeviceAnswer(device, command, tags), behaviour.Malformed);
    // An answer without the acknowledgement leaves the upload unstarted or unclosed.
    if (behaviour.Restart && IsClosingExchange(device, command) && AckTagFor(device, command) != 0)
        reaction.RestartStarted = BeginRestart(device, nowMs);
    return reaction;
}
