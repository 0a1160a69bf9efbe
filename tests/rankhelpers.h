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

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>

#include <csignal>

#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

#include <chrono>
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
constexpr uid_t Player2 = 65533; // a second unprivileged user, known to no user database
constexpr gid_t Users = 100;     // the group that players share a table through

// A child process of a test. It dies with the test (a timeout's kill included), and
// one still running when its holder goes, as when a failed check returns early, is
// killed and reaped: no test leaves a process behind.
class ChildProcess
{
public:
    // Forks and runs `body` in the child, which exits with what it returns.
    explicit ChildProcess(const std::function<int()> &body)
    {
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
                _exit(127);
            _exit(body());
        }
    }
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    pid_t pid() const { return pid_; }
    bool started() const { return pid_ > 0; }

    // Waits for the child's end: its exit status, or -1 when it was killed or is no more.
    int wait()
    {
        int status = 0;
        const bool reaped = pid_ > 0 && waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return reaped && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Kills the child and reaps it.
    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
};

// Drops this process to `uid` with `gid` and the supplementary `groups`: true when done.
inline bool becomeUser(uid_t uid, gid_t gid, const std::vector<gid_t> &groups)
{
    return setgroups(groups.size(), groups.data()) == 0 && setgid(gid) == 0 && setuid(uid) == 0;
}

// Runs `step` in a child process that has dropped to an unprivileged user (nobody
// unless told), so that the kernel's permission checks apply: the tests run as
// root, who passes them all. `groups` are the user's supplementary groups. Returns
// the message of the AppError it threw, empty when none.
inline QString asUser(uid_t uid, const std::function<void()> &step, const std::vector<gid_t> &groups = {})
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return QStringLiteral("<no pipe>");
    ChildProcess child([&] {
        close(pipeEnds[0]);
        QByteArray message;
        if (!becomeUser(uid, uid, groups)) {
            message = "<cannot become the user>";
        } else {
            try {
                step();
            } catch (const AppError &error) {
                message = error.message().toUtf8();
            }
        }
        return write(pipeEnds[1], message.constData(), size_t(message.size())) == message.size() ? 0 : 2;
    });
    close(pipeEnds[1]);
    QByteArray message;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, n);
    close(pipeEnds[0]);
    if (!child.started() || child.wait() != 0)
        return QStringLiteral("<the child failed>");
    return QString::fromUtf8(message);
}

inline QString asNobody(const std::function<void()> &step, const std::vector<gid_t> &groups = {})
{
    return asUser(Nobody, step, groups);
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

// Whether another holds a read lock on the file at `path`, as a saving copy does on
// the table beside its lock file.
inline bool readLockedByAnother(const QString &path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool held = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type == F_RDLCK;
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

// The program's wait for another copy's lock, before any test changes it.
inline const std::chrono::milliseconds ProgramLockWait = RankFileLockWait;

// A test's own folder with a ranking file's place in it, no fault injected, and the
// program's lock wait.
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
        RankFileLockWait = ProgramLockWait;
    }

    void cleanup()
    {
        InjectedRankFileFault = {};
        place = {};
        dir.reset();
    }

    QStringList filesInDir() const { return filesIn(dir->path()); }
};
