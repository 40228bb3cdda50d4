#pragma once

#include "core/devices/scansummary.h"

#include <QCoreApplication>
#include <QString>

// The scan's summary as the window's status bar says it: the same line as the command line's,
// in the window's language.
class TScanSummaryText
{
    Q_DECLARE_TR_FUNCTIONS(TScanSummaryText)

public:
    static QString Format(const TScanSummary &summary);
};
