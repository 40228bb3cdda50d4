// Feeds arbitrary bytes to the one CSV record reader: it refuses the input with a place inside
// it and no record, or gives records whose fields, written again fully quoted with the same
// delimiter, read back the same.
#include "core/files/csvreader.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

QString Quoted(QString field)
{
    return u'"' + field.replace(QChar(u'"'), QStringLiteral("\"\"")) + u'"';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TCsvTable table = ReadCsv(QByteArrayView(data, static_cast<qsizetype>(size)));
    if (table.Error) {
        require(table.Records.isEmpty());
        require(table.Error->Line >= 1 && table.Error->Column >= 1);
        require(!table.Error->Message.isEmpty());
        return 0;
    }
    require(table.Delimiter == u',' || table.Delimiter == u';');
    int lastLine = 0;
    QString again;
    for (const TCsvRecord &record : table.Records) {
        require(!record.Fields.isEmpty());
        require(record.Fields.size() == record.Lines.size());
        require(record.Line() > lastLine);
        for (const int line : record.Lines) {
            require(line >= lastLine);
            lastLine = line;
        }
        QStringList fields;
        for (const QString &field : record.Fields)
            fields << Quoted(field);
        again += fields.join(table.Delimiter) + QStringLiteral("\r\n");
    }
    const TCsvTable reread = ReadCsv(again.toUtf8());
    require(!reread.Error);
    require(reread.Records.size() == table.Records.size());
    for (qsizetype i = 0; i < table.Records.size(); ++i)
        require(reread.Records[i].Fields == table.Records[i].Fields);
    return 0;
}
