#include "core/upgrade/configurationlist.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

QStringList SplitConfigurationList(QByteArrayView content)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        const qsizetype next = end < 0 ? content.size() : end + 1;
        if (end < 0)
            end = content.size();
        else if (end > start && content[end - 1] == '\r')
            --end;
        // Names are stored as the file system spells them, so they map back to the same bytes.
        lines << QFile::decodeName(content.sliced(start, end - start).toByteArray());
        start = next;
    }
    return lines;
}

QString ConfigurationLineProblem(const QString &line)
{
    if (line.contains(u'/') || line.contains(u'\\'))
        return u"it holds a path separator"_s;
    if (line == u"."_s || line == u".."_s)
        return u"it names a folder"_s;
#ifdef Q_OS_WIN
    // "C:name" is relative to another drive's folder, "name:stream" another stream of a file,
    // and a final run of dots and blanks is dropped, so "... " would name the folder itself.
    if (line.contains(u':'))
        return u"it is an absolute path"_s;
    if (!line.isEmpty() && line.count(u'.') + line.count(u' ') == line.size())
        return u"it names a folder"_s;
#endif
    if (QDir::isAbsolutePath(line))
        return u"it is an absolute path"_s;
    return {};
}
