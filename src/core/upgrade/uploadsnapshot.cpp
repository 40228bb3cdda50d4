/*
 * Copies an upload's files into a private temporary folder and hashes each while copying, so the
 * bytes sent and the hashes reported are fixed when Take runs. The QTemporaryDir belongs to the
 * snapshot, so the copies live as long as any shared pointer to it. Copies and CopyOf give the
 * sending code the paths to use, and FileSha256 hashes a file where it lies.
 */
#include "core/upgrade/uploadsnapshot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Reads `path` to its end into `copy` and the hash, a block at a time so that an image of any
// size costs constant memory.
std::optional<QString> CopyAndHash(const QString &path, const QString &copy, QString &sha256)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return u"Cannot read %1: %2"_s.arg(path, in.errorString());
    QFile out(copy);
    if (!out.open(QIODevice::WriteOnly))
        return u"Cannot take a copy of %1 to send: %2"_s.arg(path, out.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // One 1 MiB buffer is reused for every read; it can stay uninitialized because only the first
    // `got` bytes are ever used.
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(block.data(), block.size());
        // read returns -1 on error and 0 at the end of the file.
        if (got < 0)
            return u"Cannot read %1: %2"_s.arg(path, in.errorString());
        if (got == 0)
            break;
        hash.addData(QByteArrayView(block.constData(), got));
        if (out.write(block.constData(), got) != got)
            return u"Cannot take a copy of %1 to send: %2"_s.arg(path, out.errorString());
    }
    // Buffered bytes are written out here, so a write failure is caught before the hash is given
    // out.
    if (!out.flush())
        return u"Cannot take a copy of %1 to send: %2"_s.arg(path, out.errorString());
    // sha256 is set only on success; every error return leaves it as it was.
    sha256 = QString::fromLatin1(hash.result().toHex());
    return std::nullopt;
}

} // namespace

std::variant<std::shared_ptr<const TUploadSnapshot>, QString>
TUploadSnapshot::Take(const QStringList &files)
{
    // The constructor is private, so make_shared cannot reach it and the snapshot is made with
    // new.
    std::shared_ptr<TUploadSnapshot> snapshot(new TUploadSnapshot);
    snapshot->m_dir = std::make_unique<QTemporaryDir>();
    // On any failure the snapshot is dropped, and QTemporaryDir's default auto-remove deletes the
    // folder with any partial copies.
    if (!snapshot->m_dir->isValid())
        return u"Cannot make a folder for the files to send: %1"_s.arg(
            snapshot->m_dir->errorString());
    int index = 0;
    for (const QString &path : files) {
        // A folder per file: the names of a list's files are unique, a catalogue's need not be.
        const QString folder = snapshot->m_dir->filePath(QString::number(index++));
        if (!QDir().mkpath(folder))
            return u"Cannot make a folder for the files to send: %1"_s.arg(folder);
        TSnapshotFile file{path, folder + u'/' + QFileInfo(path).fileName(), {}};
        if (const auto error = CopyAndHash(path, file.Copy, file.Sha256))
            return *error;
        snapshot->m_files.append(file);
    }
    // Handed out as const, so the files cannot change after Take.
    return std::shared_ptr<const TUploadSnapshot>(std::move(snapshot));
}

QStringList TUploadSnapshot::Copies() const
{
    QStringList copies;
    for (const TSnapshotFile &file : m_files)
        copies.append(file.Copy);
    return copies;
}

QString TUploadSnapshot::CopyOf(const QString &original) const
{
    for (const TSnapshotFile &file : m_files) {
        // An exact text comparison with no path normalisation; the first match wins.
        if (file.Original == original)
            return file.Copy;
    }
    return {};
}

QString FileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData with a device reads it to the end and returns false on a read error.
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}
