#pragma once

#include "core/branding/versionblock.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Everything that goes into a version block.
struct TVersionBlockContents
{
    TFixedFileInfo FixedInfo;
    // Name of the single string table; empty leaves out StringFileInfo altogether.
    QString TableKey = QStringLiteral("040904B0");
    QList<std::pair<QString, QString>> Strings;
    // Empty leaves out VarFileInfo.
    QList<TTranslation> Translations = QList<TTranslation>(1, TTranslation{0x0409, 0x04B0});
};

// The block in the 32-bit layout the platform's resource compiler produces; nullopt when it
// would not fit the 16-bit length fields.
std::optional<QByteArray> EncodeVersionBlock(const TVersionBlockContents &contents);
