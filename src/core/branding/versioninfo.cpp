/*
 * Fills TVersionInfo's fourteen texts from an executable's version block. GetInfo fetches the raw
 * bytes with ReadVersionBlock and hands them to GetInfoFromBlock. That function parses them with
 * ParseVersionBlock and looks each key up in the first translation's string table, then splits
 * FileVersion into four parts with SplitFileVersion. When the block cannot be read or parsed,
 * setAllUnavailable gives every text VersionInfoNotAvailable instead, so either call assigns all
 * fourteen texts. The default constructor runs GetInfo on the running program's own path.
 */
#include "core/branding/versioninfo.h"

#include "core/branding/versionblock.h"
#include "core/branding/versionresource.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::StringLiterals;

TFileVersionParts SplitFileVersion(const QString &fileVersion)
{
    const QString unavailable = VersionInfoNotAvailable.toString();
    // "." wins when both separators appear: "1,2.3" splits only at ".", giving "1,2", "", "", "3".
    QChar separator;
    if (fileVersion.contains(u'.'))
        separator = u'.';
    else if (fileVersion.contains(u','))
        separator = u',';
    else
        return {unavailable, unavailable, unavailable, unavailable};

    QStringView rest = fileVersion;
    // Each call cuts the text before the next separator and moves `rest` past it. With no
    // separator left, it returns empty and leaves `rest` alone, so the remainder reaches Build:
    // "1.2.3.4.5" gives "1", "2", "3", "4.5".
    const auto takePart = [&]() {
        const qsizetype at = rest.indexOf(separator);
        if (at < 0)
            return QString();
        const QString part = rest.first(at).toString();
        rest = rest.sliced(at + 1);
        return part;
    };
    TFileVersionParts parts;
    parts.MajorVersion = takePart();
    parts.MinorVersion = takePart();
    parts.Release = takePart();
    parts.Build = rest.toString();
    return parts;
}

QString OwnExecutablePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
#ifdef Q_OS_LINUX
    // Without an application object, the /proc symlink is resolved to the real file path.
    return QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
#else
    return QString();
#endif
}

TVersionInfo::TVersionInfo()
{
    GetInfo(OwnExecutablePath());
}

void TVersionInfo::GetInfo(const QString &fileName)
{
    const std::optional<QByteArray> block = ReadVersionBlock(fileName);
    if (!block) {
        setAllUnavailable();
        return;
    }
    GetInfoFromBlock(*block);
}

void TVersionInfo::GetInfoFromBlock(QByteArrayView block)
{
    const std::optional<TVersionBlock> parsed = ParseVersionBlock(block);
    if (!parsed) {
        setAllUnavailable();
        return;
    }
    const auto text = [&](QStringView key) {
        // A key missing from the table, or a block with no usable table, yields the not-available
        // text.
        return parsed->Value(key).value_or(VersionInfoNotAvailable.toString());
    };
    CompanyName = text(u"CompanyName");
    FileDescription = text(u"FileDescription");
    FileVersion = text(u"FileVersion");
    Internalname = text(u"InternalName");
    LegalCopyright = text(u"LegalCopyright");
    LegalTradeMarks = text(u"LegalTradeMarks");
    OriginalFilename = text(u"OriginalFilename");
    ProductName = text(u"ProductName");
    ProductVersion = text(u"ProductVersion");
    Comments = text(u"Comments");
    // When FileVersion itself is not available, that text holds neither separator, so all four
    // parts become not available as well.
    setVersionParts(SplitFileVersion(FileVersion));
}

void TVersionInfo::setAllUnavailable()
{
    const QString unavailable = VersionInfoNotAvailable.toString();
    // Only the ten key texts are listed here; the four version parts are set through
    // setVersionParts.
    for (QString *text :
         {&CompanyName, &FileDescription, &FileVersion, &Internalname, &LegalCopyright,
          &LegalTradeMarks, &OriginalFilename, &ProductName, &ProductVersion, &Comments})
        *text = unavailable;
    setVersionParts({unavailable, unavailable, unavailable, unavailable});
}

void TVersionInfo::setVersionParts(const TFileVersionParts &parts)
{
    MajorVersion = parts.MajorVersion;
    MinorVersion = parts.MinorVersion;
    Release = parts.Release;
    Build = parts.Build;
}
