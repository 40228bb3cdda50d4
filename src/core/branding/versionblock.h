#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>
#include <utility>

// One entry of "\VarFileInfo\Translation": the language and code page a string table is kept in.
struct TTranslation
{
    quint16 Language = 0;
    quint16 CodePage = 0;

    // The name of the string table this entry selects: both numbers as four hex digits each.
    QString TableKey() const;

    bool operator==(const TTranslation &) const = default;
};

// The numeric part of a version block, laid out as the platform's fixed file info.
struct TFixedFileInfo
{
    static constexpr quint32 Signature = 0xFEEF04BD;
    static constexpr qsizetype Size = 52;

    quint32 StrucVersion = 0x00010000;
    quint32 FileVersionMS = 0;
    quint32 FileVersionLS = 0;
    quint32 ProductVersionMS = 0;
    quint32 ProductVersionLS = 0;
    quint32 FileFlagsMask = 0x3F;
    quint32 FileFlags = 0;
    quint32 FileOS = 0x00040004; // NT, 32-bit Windows
    quint32 FileType = 1;        // application
    quint32 FileSubtype = 0;
    quint32 FileDateMS = 0;
    quint32 FileDateLS = 0;

    bool operator==(const TFixedFileInfo &) const = default;
};

struct TStringTable
{
    QString Key;
    QList<std::pair<QString, QString>> Entries;
};

// What a version block holds, as far as it could be read.
struct TVersionBlock
{
    std::optional<TFixedFileInfo> FixedInfo;
    QList<TTranslation> Translations;
    QList<TStringTable> StringTables;

    // The string table of the first translation (matched ignoring case), if there is one.
    const TStringTable *FirstTranslationTable() const;
    // `key` in the first translation's table (ignoring case); nullopt when there is no
    // translation, no such table or no such key.
    std::optional<QString> Value(QStringView key) const;
};

// Reads a version block in the 32-bit layout: a "VS_VERSION_INFO" root node, its fixed info,
// then "StringFileInfo" and "VarFileInfo" children. Every length and offset is checked against
// the block, so any bytes are safe to pass. Nodes that do not fit are skipped with the rest of
// their parent. Returns nullopt unless the root node itself is sound.
std::optional<TVersionBlock> ParseVersionBlock(QByteArrayView block);
