// Feeds arbitrary bytes to the configuration list reader: every line it gives holds no line end,
// the lines account for every line end of the input, and a line that passes the name check
// cannot leave the list's folder.
#include "core/upgrade/configurationlist.h"

#include <QByteArrayView>
#include <QString>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView content(data, static_cast<qsizetype>(size));
    const QStringList lines = SplitConfigurationList(content);

    const qsizetype lineEnds = content.count('\n');
    const bool openLastLine = !content.isEmpty() && !content.endsWith('\n');
    require(lines.size() == lineEnds + (openLastLine ? 1 : 0));

    for (const QString &line : lines) {
        require(!line.contains(u'\n'));
        if (!ConfigurationLineProblem(line).isEmpty())
            continue;
        require(!line.contains(u'/') && !line.contains(u'\\'));
        require(line != u"."_s && line != u".."_s);
    }
    return 0;
}
