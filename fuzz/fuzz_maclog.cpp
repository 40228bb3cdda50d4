// Feeds an arbitrary file to the MAC log's encoding check and line reader and an arbitrary device
// text to the line builder: the lines hold no line break, the file's bytes come back with only the
// line ends changed, and a device line is one line of the code page whatever the device reports.
#include "core/maclog/maclog.h"
#include "core/maclog/windows1252.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

QByteArray WithoutLineEnds(QByteArray bytes)
{
    bytes.replace('\r', QByteArray());
    bytes.replace('\n', QByteArray());
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray contents(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QList<QByteArray> lines = SplitMacLogLines(contents);
    QByteArray joined;
    for (const QByteArray &line : lines) {
        require(!line.contains('\r') && !line.contains('\n'));
        joined += line;
    }
    require(joined == WithoutLineEnds(contents));
    // A file taken as a log holds no NUL byte and starts with no UTF-16 or UTF-32 mark.
    if (!MacLogEncodingProblem(contents))
        require(!contents.contains('\0') && !contents.startsWith("\xFF\xFE") &&
                !contents.startsWith("\xFE\xFF"));

    const QString text = QString::fromUtf8(contents);
    const QString line = MacLogLine(u"00-11-22-AB-CD-EF"_s, text, text, text);
    require(line.size() >= MacLogLineWidth);
    const QByteArray bytes = ToWindows1252(line);
    require(bytes.size() == line.size());
    for (const char c : bytes)
        require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    return 0;
}
