// Feeds arbitrary bytes to the firmware catalogue reader, over a folder that holds a few firmware
// files: it refuses the catalogue with a reason and no row, or gives rows that each name an
// existing file by its absolute path, carry a version, and give no type twice.
#include "core/upgrade/firmwarecatalogue.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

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

// The folder of every run: made once, the files the seeds name.
const QString &Folder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        for (const QString &name : {u"fw/a.bin"_s, u"fw/b-image.bin"_s, u"fw/c.zip"_s}) {
            QDir(dir.path()).mkpath(QFileInfo(name).path());
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write("x");
        }
        return true;
    }();
    require(dir.isValid() && made);
    static const QString path = dir.filePath(u"site"_s);
    QDir().mkpath(path);
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TFirmwareCatalogue catalogue =
        TFirmwareCatalogue::Read(QByteArrayView(data, static_cast<qsizetype>(size)), Folder());
    if (const auto &error = catalogue.Error()) {
        require(catalogue.Entries().isEmpty());
        require(error->Line >= 1);
        require(!error->Message.isEmpty());
        return 0;
    }
    require(!catalogue.Entries().isEmpty());
    QSet<quint32> codes;
    QSet<QString> names;
    int lastLine = 1;
    for (const TCatalogueEntry &entry : catalogue.Entries()) {
        require(entry.Line > lastLine);
        lastLine = entry.Line;
        require(!entry.Version.isEmpty());
        require(QDir::isAbsolutePath(entry.File) && QFileInfo(entry.File).isFile());
        if (entry.Code != 0) {
            require(!codes.contains(entry.Code));
            codes.insert(entry.Code);
        } else {
            require(!entry.TypeName.isEmpty());
            require(!names.contains(entry.TypeName.toLower()));
            names.insert(entry.TypeName.toLower());
        }
    }
    return 0;
}
