#pragma once

// What the ranking file's tests share: tables and files of known values, a save run
// as another user, locks looked at from outside, and a test's own folder.

#include "filefaults.h"
#include "filehelpers.h"
#include "rankfiletext.h"
#include "base/error.h"
#include "rankfile/bytes.h"
#include "rankfile/save.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>

#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Locks the file and saves the table, a save of its own as OK makes one for a finish;
// a table that cannot be stored fails before any file step (no folder made). Returns
// the lock's warning.
inline QString WriteRankFile(const RankFilePlace &place, const RankTable &table)
{
    if (!place.path.isEmpty())
        rankFileBytesFromValues(table);
    RankFileLock lock(place);
    return lock.write(table);
}

inline RankTable tableOf(const QStringList &values)
{
    RankTable table;
    for (int n = 0; n < 20; ++n)
        table[n] = values.value(n);
    return table;
}

inline RankTable defaults() { return defaultRankTable(); }

// A value of this many letters whose scramble holds no CR and no byte 26.
inline QByteArray longPlain(qsizetype size)
{
    QByteArray plain(size, 'a');
    for (qsizetype k = 1; k <= size; ++k)
        if ((k + 'a') % 256 == 13 || (k + 'a') % 256 == 26)
            plain[k - 1] = 'b';
    return plain;
}

// A table whose file is `size` bytes: the defaults with a long first name.
inline RankTable tableOfSize(qsizetype size)
{
    RankTable table = defaultRankTable();
    table[0] = QString::fromLatin1(longPlain(size - 193)); // the defaults take 200 bytes, "Nothing" 7
    return table;
}

// Reads the file at `place` into `table`, as a dialog fills its fields: true when a
// file was read, the table then replaced, and `bytes` given what was read.
inline bool readInto(const RankFilePlace &place, RankTable &table, std::optional<QByteArray> *bytes = nullptr)
{
    const std::optional<StoredTable> stored = ReadRankFile(place);
    if (bytes)
        *bytes = stored ? std::optional<QByteArray>(stored->bytes) : std::nullopt;
    if (stored)
        table = stored->table;
    return bool(stored);
}

// The message of the AppError that `step` throws; empty when none is thrown.
inline QString errorOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const AppError &error) {
        return error.message();
    }
    return QString();
}

constexpr uid_t Nobody = 65534;

// Runs `step` in a child process that has dropped to the unprivileged user nobody,
// so that the kernel's permission checks apply: the tests run as root, who passes
// them all. `groups` are nobody's supplementary groups. Returns the message of the
// AppError it threw, empty when none.
inline QString asNobody(const std::function<void()> &step, const std::vector<gid_t> &groups = {})
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return QStringLiteral("<no pipe>");
    const pid_t child = fork();
    if (child == 0) {
        QByteArray message;
        if (setgroups(groups.size(), groups.data()) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0) {
            message = "<cannot become nobody>";
        } else {
            try {
                step();
            } catch (const AppError &error) {
                message = error.message().toUtf8();
            }
        }
        if (write(pipeEnds[1], message.constData(), size_t(message.size())) != message.size())
            _exit(2);
        _exit(0);
    }
    close(pipeEnds[1]);
    QByteArray message;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("<the child failed>");
    return QString::fromUtf8(message);
}

inline const QByteArray OldFile = fileOf({"Old", "0:01:00:0", "", "", "Hanako", "0:02:00:0"});

// What is under a name, not following a link.
inline struct stat nodeAt(const QString &path)
{
    struct stat info {};
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        info.st_mode = 0;
    return info;
}

// Whether a saving copy holds the lock on the file at `path`: an open-file-description
// write lock, which conflicts with one taken here.
inline bool lockedByAnother(const QString &path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    const bool held = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type == F_WRLCK;
    close(fd);
    return held;
}

// Takes the lock a saving copy takes on `fd` (F_WRLCK), or a reader's (F_RDLCK).
inline bool lockLikeASaver(int fd, short type = F_WRLCK)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// An ACL as the system stores it: its owner may read and write, user 1 may read,
// the group may read and write, others nothing (mode 0660).
inline QByteArray aclFor0660()
{
    QByteArray acl;
    const auto add32 = [&](quint32 value) { acl.append(reinterpret_cast<const char *>(&value), 4); };
    const auto entry = [&](quint16 tag, quint16 perm, quint32 id) {
        acl.append(reinterpret_cast<const char *>(&tag), 2);
        acl.append(reinterpret_cast<const char *>(&perm), 2);
        add32(id);
    };
    add32(2);
    entry(0x01, 6, quint32(-1)); // owner
    entry(0x02, 4, 1);          // user 1
    entry(0x04, 6, quint32(-1)); // group
    entry(0x10, 6, quint32(-1)); // mask
    entry(0x20, 0, quint32(-1)); // others
    return acl;
}

inline QByteArray aclOf(const QString &path)
{
    QByteArray acl(256, '\0');
    const ssize_t size = getxattr(QFile::encodeName(path).constData(), "system.posix_acl_access", acl.data(), 256);
    return size < 0 ? QByteArray() : acl.left(size);
}

// A test's own folder with a ranking file's place in it, and no fault injected.
struct RankFileFixture
{
    std::unique_ptr<QTemporaryDir> dir;
    RankFilePlace place; // the file each test reads and writes

    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        place = rankFilePlaceIn(dir->path());
        InjectedRankFileFault = {};
    }

    void cleanup()
    {
        InjectedRankFileFault = {};
        place = {};
        dir.reset();
    }

    QStringList filesInDir() const { return filesIn(dir->path()); }
};
