#include "core/maclog/maclog.h"

#include "core/files/wholefile.h"
#include "core/locator/locatordatagram.h"
#include "core/maclog/maclogfilelock.h"
#include "core/maclog/windows1252.h"
#include "core/text/mactext.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype DateColumn = 18;
constexpr qsizetype TypeColumn = 40;
constexpr qsizetype FirmwareColumn = 75;
constexpr char Utf8Mark[] = "\xEF\xBB\xBF";

// Writes text over line from column, lengthening the line when the text runs past its end.
void Overwrite(QString &line, qsizetype column, const QString &text)
{
    const qsizetype end = column + text.size();
    if (line.size() < end)
        line.resize(end, u' ');
    line.replace(column, text.size(), text);
}

// A time format with seconds and without the time-zone name: the locale's long format, whose
// time-zone field ("t" outside quotes) is dropped with the spaces before it.
QString TimeFormatWithoutZone(const QString &longFormat)
{
    QString format;
    bool quoted = false;
    for (const QChar c : longFormat) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't') {
            while (format.endsWith(u' '))
                format.chop(1);
            continue;
        }
        format += c;
    }
    return format.trimmed();
}

QString CannotWrite(const QString &fileName, const QString &reason)
{
    return u"The MAC log \"%1\" cannot be written: %2"_s.arg(fileName, reason);
}

} // namespace

QString MacAlreadyLoggedText()
{
    return u"MAC Address already in use!"_s;
}

QString MacLogDateTime(const QDateTime &when, const QLocale &locale)
{
    QString text = locale.toString(when.date(), locale.dateFormat(QLocale::ShortFormat));
    if (when.time() != QTime(0, 0))
        text +=
            u' ' + locale.toString(when.time(),
                                   TimeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat)));
    return text;
}

QString MacLogLine(const QString &mac, const QString &when, const QString &typeName,
                   const QString &firmware)
{
    QString line(MacLogLineWidth, u' ');
    Overwrite(line, 0, LogSafeText(mac));
    Overwrite(line, DateColumn, u"| "_s + LogSafeText(when));
    Overwrite(line, TypeColumn, u"| "_s + LogSafeText(typeName));
    Overwrite(line, FirmwareColumn, u"| v"_s + LogSafeText(firmware));
    return line;
}

QList<QByteArray> SplitMacLogLines(const QByteArray &contents)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < contents.size(); ++i) {
        const char c = contents.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(contents.mid(start, i - start));
        if (c == '\r' && i + 1 < contents.size() && contents.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < contents.size())
        lines.append(contents.mid(start));
    return lines;
}

TMacLogResult AddMacToLog(const QString &fileName, const TInfo &device, const QDateTime &when,
                          const QLocale &locale)
{
    if (fileName.isEmpty())
        return {TMacLogOutcome::Failed,
                u"The MAC log cannot be written: no file is set for it in the options."_s};

    // Two stations logging to one shared file: the lock spans reading, the duplicate check and
    // writing, so neither loses the other's line and a duplicate is still caught.
    TMacLogLock lock(fileName);
    if (const auto error = lock.Acquire())
        return {TMacLogOutcome::Failed, *error};

    // The old lines are kept as the bytes they are, so that a line written by another tool,
    // in whatever code page, comes out of the rewrite unchanged.
    QByteArray oldContents;
    if (QFileInfo(fileName).isFile()) {
        QFile old(fileName);
        if (!old.open(QIODevice::ReadOnly))
            return {TMacLogOutcome::Failed,
                    u"The MAC log \"%1\" cannot be read: %2"_s.arg(fileName, old.errorString())};
        oldContents = old.readAll();
        if (const auto reason = MacLogEncodingProblem(oldContents))
            return {TMacLogOutcome::Failed,
                    u"The MAC log \"%1\" is not used: %2. It was left as it was; save it in "
                    u"the Windows code page or UTF-8, or choose another file."_s.arg(fileName,
                                                                                     *reason)};
    }
    QList<QByteArray> lines = SplitMacLogLines(oldContents);
    // A file that holds nothing but a UTF-8 mark is an empty log that keeps its mark.
    if (lines.size() == 1 && lines.constFirst() == Utf8Mark) {
        lines.clear();
        lines.append(QByteArray(Utf8Mark) + MacLogHeader);
        lines.append(QByteArray(MacLogHyphens, '-'));
    }
    if (lines.isEmpty()) {
        lines.append(QByteArray(MacLogHeader));
        lines.append(QByteArray(MacLogHyphens, '-'));
    }

    const QString mac = MacToText(u"-"_s, device.MAC);
    const QByteArray macBytes = mac.toLatin1();
    for (const QByteArray &line : std::as_const(lines)) {
        if (line.startsWith(macBytes))
            return {TMacLogOutcome::AlreadyLogged, {}};
    }

    lines.append(ToWindows1252(MacLogLine(mac, MacLogDateTime(when, locale),
                                          device.Options[OptionSlot::TypeName].toText(),
                                          device.Options[OptionSlot::FirmwareVersion].toText())));
    QByteArray contents;
    for (const QByteArray &line : std::as_const(lines))
        contents += line + "\r\n";

    if (const auto reason = WriteWholeFile(fileName, contents))
        return {TMacLogOutcome::Failed, CannotWrite(fileName, *reason)};
    return {TMacLogOutcome::Added, {}};
}

std::optional<QString> MacLogEncodingProblem(const QByteArray &contents)
{
    // The UTF-32 little-endian mark starts like the UTF-16 one, so it is tested first.
    if (contents.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)) ||
        contents.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
        return u"it starts with a UTF-32 byte-order mark"_s;
    if (contents.startsWith("\xFF\xFE") || contents.startsWith("\xFE\xFF"))
        return u"it starts with a UTF-16 byte-order mark"_s;
    if (contents.contains('\0'))
        return u"it holds NUL bytes, so it is no text file of this kind"_s;
    return std::nullopt;
}
