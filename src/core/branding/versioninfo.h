#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// What every text becomes when it cannot be read.
inline constexpr QStringView VersionInfoNotAvailable = u"<info not available>";

struct TFileVersionParts
{
    QString MajorVersion;
    QString MinorVersion;
    QString Release;
    QString Build;

    bool operator==(const TFileVersionParts &) const = default;
};

// Splits a FileVersion text at "." (or "," when it has no "."). Parts are not trimmed; where a
// separator is missing the part it would end is empty and the remainder moves on, so Build takes
// whatever is left ("1.2" gives "1", "", "", "2"). A text without either separator gives
// VersionInfoNotAvailable for all four.
TFileVersionParts SplitFileVersion(const QString &fileVersion);

// The version texts of an executable file.
class TVersionInfo
{
public:
    struct Unread
    {
    };

    // Describes the running program.
    TVersionInfo();
    // Reads nothing; every text stays empty until GetInfo.
    explicit TVersionInfo(Unread) {}

    // Reads the file's version block and sets all fourteen texts.
    void GetInfo(const QString &fileName);
    // As GetInfo, for a block already in memory. A block without a translation entry, or
    // whose first translation has no string table, leaves every key text not available.
    void GetInfoFromBlock(QByteArrayView block);

    QString CompanyName;
    QString FileDescription;
    QString FileVersion;
    QString Internalname;
    QString LegalCopyright;
    QString LegalTradeMarks;
    QString OriginalFilename;
    QString ProductName;
    QString ProductVersion;
    QString Comments;
    QString MajorVersion;
    QString MinorVersion;
    QString Release;
    QString Build;

private:
    void setAllUnavailable();
    void setVersionParts(const TFileVersionParts &parts);
};

// Path of the running executable; works before a QCoreApplication exists on Linux.
QString OwnExecutablePath();
