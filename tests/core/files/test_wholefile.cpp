// The whole-file writer where the path names no regular file: what the user named stays what
// it is.
#include "core/files/wholefile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// A named pipe a reader waits on (`marivolen-cli report --html fifo`) gets the bytes; it is not
// replaced by a regular file its reader never sees.
TEST(WholeFile, ANamedPipeIsWrittenThroughAndKept)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(u"pipe"_s));
    ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
    // Open for reading first, without waiting for a writer: the write then finds its reader.
    const int reader = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(WriteWholeFile(QFile::decodeName(path), "the report\n"), std::nullopt);
    struct stat info
    {
    };
    ASSERT_EQ(::stat(path.constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    char buffer[64] = {};
    const ssize_t got = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    EXPECT_EQ(QByteArray(buffer, int(std::max<ssize_t>(got, 0))), "the report\n");
}
