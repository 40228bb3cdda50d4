/*
 * Applies the upgrade rules of a device type to a chosen file and returns a TUpgradeCheck: either
 * the upload command and the files to send, or a refusal message. CheckUpgradeFile chooses the
 * rule by DeviceUpgradeMethod. A configuration list is read, and each line is vetted, resolved and
 * checked in turn; the first problem refuses the whole list. Refuse fills the message-table code
 * and argument, while RefuseWith leaves MessageCode at -1 with free text. Both set Message, which
 * is always the text to show.
 */
#include "core/upgrade/upgradefilecheck.h"

#include "core/branding/messagetable.h"
#include "core/devices/devicetypes.h"
#include "core/text/controlcharacters.h"
#include "core/upgrade/configurationlist.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Only A-Z fold: no other letter may turn into one of the rules' ASCII words.
QString AsciiLower(const QString &text)
{
    // The copy is folded in place, so the caller's text is untouched.
    QString lower = text;
    for (QChar &c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return lower;
}

// From the last dot of the name, dot included; empty when the name has none.
QString LowerExtension(const QString &name)
{
    // "fw.tar.GZ" gives ".gz", and a name with no dot gives an empty text, which matches no rule's
    // extension. Only the file name is passed here, so a dot in a folder name is never taken for
    // one.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : AsciiLower(name.sliced(dot));
}

TUpgradeCheck Refuse(int code, const QString &argument)
{
    TUpgradeCheck check;
    check.MessageCode = code;
    check.MessageArgument = argument;
    // The shown text comes from the same code and argument it stores, so the two always agree.
    check.Message = FormatDeviceError(code, argument);
    return check;
}

TUpgradeCheck RefuseWith(const QString &message)
{
    TUpgradeCheck check;
    check.Message = message;
    return check;
}

TUpgradeCheck Accept(LocatorCommandCode command, QStringList files)
{
    TUpgradeCheck check;
    check.Command = command;
    check.Files = std::move(files);
    return check;
}

bool IsExistingFile(const QString &path)
{
    // A name with a NUL cannot exist, and the file system calls would cut it short.
    return !path.contains(QChar(0)) && QFileInfo(path).isFile();
}

TUpgradeCheck RefuseName(const QString &name, const QString &problem)
{
    return RefuseWith(u"The file name \"%1\" cannot be sent to the device: %2."_s.arg(
        ReplaceControlCharacters(name), problem));
}

TUpgradeCheck CheckConfigurationList(const QFileInfo &list)
{
    QFile file(list.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return RefuseWith(u"Cannot read the configuration list %1: %2"_s.arg(list.filePath(),
                                                                             file.errorString()));
    // readAll reports no failure itself, so the file's error state is checked after it.
    const QByteArray content = file.readAll();
    if (file.error() != QFile::NoError)
        return RefuseWith(u"Cannot read the configuration list %1: %2"_s.arg(list.filePath(),
                                                                             file.errorString()));

    const QString folder = list.absolutePath();
    QStringList files;
    // A 1-based count of the lines SplitConfigurationList yields, used only to name the line in a
    // refusal.
    int number = 0;
    for (const QString &line : SplitConfigurationList(content)) {
        ++number;
        if (const QString problem = ConfigurationLineProblem(line); !problem.isEmpty())
            return RefuseWith(
                u"Line %1 of %2 (\"%3\") does not name a file in the list's folder: %4."_s.arg(
                    QString::number(number), list.fileName(), ReplaceControlCharacters(line),
                    problem));
        // The line is checked by ConfigurationLineProblem before it is joined into a path. Files
        // keep the list's order.
        const QString path = folder + u'/' + line;
        // The refusal names the line as written, not the resolved path.
        if (!IsExistingFile(path))
            return Refuse(DeviceError::FileNotFound, line);
        if (const QString problem = SentNameProblem(line); !problem.isEmpty())
            return RefuseName(line, problem);
        files << path;
    }
    // A list that yields no lines is accepted with an empty Files.
    return Accept(LocatorCommandCode::FtpConfig, files);
}

} // namespace

TUpgradeCheck CheckUpgradeFile(quint32 deviceType, const QString &fileName)
{
    const QFileInfo file(fileName);
    const QString name = file.fileName();
    // Existence is checked before the type, so a missing file is reported even for a type with no
    // upgrade method.
    if (!IsExistingFile(fileName))
        return Refuse(DeviceError::FileNotFound, name);

    const QString extension = LowerExtension(name);
    // Methods 1 and 2 take a .bin over TFTP. Methods 3 to 5 take a .cfg list, or a .bin whose name
    // passes the image/rom test, over FTP. Methods 6 and 7 take a .gz or .zip archive.
    switch (DeviceUpgradeMethod(deviceType)) {
    case 1:
    case 2:
        if (extension != u".bin"_s)
            return Refuse(DeviceError::NeedBin, name);
        return Accept(LocatorCommandCode::TftpUpgrade, {fileName});
    case 3:
    case 4:
    case 5:
        if (extension == u".cfg"_s)
            return CheckConfigurationList(file);
        if (extension != u".bin"_s)
            return Refuse(DeviceError::NeedBinOrCfg, name);
        // A substring test on the lowered name: "MyRom.BIN" passes through "rom.bin", while
        // "firmware.bin" is refused.
        if (const QString lower = AsciiLower(name);
            !lower.contains(u"image.bin"_s) && !lower.contains(u"rom.bin"_s))
            return Refuse(DeviceError::NeedImageOrRomBin, name);
        return Accept(LocatorCommandCode::FtpUpgrade, {fileName});
    case 6:
    case 7:
        if (extension != u".gz"_s && extension != u".zip"_s)
            return Refuse(DeviceError::NeedZipOrGz, name);
        // Here only the archive's name goes through SentNameProblem; the .bin branches do not
        // check it.
        if (const QString problem = SentNameProblem(name); !problem.isEmpty())
            return RefuseName(name, problem);
        return Accept(LocatorCommandCode::FtpArchive, {fileName});
    default:
        // Type 0x1a reads "0x0000001a"; QString::number gives lowercase hex digits.
        return RefuseWith(u"A device of type 0x%1 cannot be upgraded."_s.arg(
            QString::number(deviceType, 16).rightJustified(8, u'0')));
    }
}
