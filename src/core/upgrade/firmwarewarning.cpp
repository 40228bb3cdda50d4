/*
 * Returns one fixed caution text, its lines joined by CR LF, with no input or state.
 */
#include "core/upgrade/firmwarewarning.h"

using namespace Qt::StringLiterals;

QString FirmwareWarningText()
{
    return u"CAUTION: You selected the function to update the firmware.\r\n"
           u"By updating your firmware, your are taking a risk of flash failure.\r\n"
           u"\r\n"
           u"If your firmware is working stable, and there are no major bugs\r\n"
           u"that had been fixed by a later revision, we recommend that you\r\n"
           u"DO NOT try to upgrade your current version."_s;
}
