#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <variant>

// One file of an upload as it was taken: where it came from, the private copy that is sent,
// and the SHA-256 of exactly those bytes.
struct TSnapshotFile
{
    QString Original;
    QString Copy;
    QString Sha256;
};

// The bytes an upload sends, taken once when the run starts: a file changed or replaced on
// disk afterwards changes nothing that goes out, and the report's hashes are of what went out.
// Each copy keeps its file's name, which the device sees and the upgrade rules judged.
class TUploadSnapshot
{
public:
    // Copies each file; the reason, naming the file, when one cannot be read or copied.
    static std::variant<std::shared_ptr<const TUploadSnapshot>, QString>
    Take(const QStringList &files);

    const QList<TSnapshotFile> &Files() const { return m_files; }
    QStringList Copies() const;
    // The copy of `original`, or an empty text when it was not taken.
    QString CopyOf(const QString &original) const;

private:
    TUploadSnapshot() = default;

    std::unique_ptr<QTemporaryDir> m_dir;
    QList<TSnapshotFile> m_files;
};

// The SHA-256 in hex of the whole file, or an empty text when it cannot be read.
QString FileSha256(const QString &path);
