#pragma once

#include "core/locator/locatordatagram.h"
#include "core/locator/optionvalue.h"

#include <QString>

// The requests of the locator commands. Each command builds its request once and sends the
// same bytes on every repetition.

// Wire command 1 to all devices, asking for every setting the grid and the dialogs read.
TSendBuf BuildScanRequest(quint16 family);

// Wire command 2 to `target`, carrying the settings a user can change. The port goes only to
// devices with a web interface (withPort).
TSendBuf BuildSettingsRequest(const TOptions &options, quint64 target, bool withPort,
                              quint16 family);

// Wire command 9 to the IP form of `host` (dotted text).
TSendBuf BuildDropbearRequest(const QString &host, quint16 family);

// A request without options to the IP form of `host`: the handshakes of the uploads.
TSendBuf BuildHostRequest(quint8 command, const QString &host, quint16 family);

// A setting converted to the number width its option has on the wire. The configuration
// writes the port back as a signed 32-bit value and an unreported slot is empty; both must
// still go out at the device's width (empty as 0).
TOptionValue SettingAtWireWidth(const TOptionValue &value, TOptionValue::Kind width);
