/*
 * Reads the "Language" value of the program's properties, giving its text or empty for any other
 * type, and writes it, where an empty code removes the value.
 */
#include "core/settings/languagesetting.h"

#include "core/settings/propertiessettings.h"

#include <QVariant>

QString ReadLanguageSetting(const QString &title)
{
    const QVariant value = OpenProperties(title)->value(LanguageValueName);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

void WriteLanguageSetting(const QString &title, const QString &code)
{
    const auto settings = OpenProperties(title);
    if (code.isEmpty())
        settings->remove(LanguageValueName);
    else
        settings->setValue(LanguageValueName, code);
}
