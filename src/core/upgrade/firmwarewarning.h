#pragma once

#include <QString>

// The caution shown before a firmware upgrade in editions that ask for it: six lines, the
// fourth empty.
QString FirmwareWarningText();
