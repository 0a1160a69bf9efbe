// The ranking file's save: the lock, and the reading and writing relative to its folder.

#include "rankfile/save.h"

#include "base/error.h"
#include "rankfile/steps.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

QString shownPath(const RankFilePlace &place)
{
    return QDir::toNativeSeparators(place.path);
}

[[noreturn]] void failReading(const RankFilePlace &place, const QString &reason)
{
    throw AppError(cannotReadMessage(place.path, reason));
}

[[noreturn]] void failSaving(const RankFilePlace &place, const QString &reason)
{
    throw AppError(cannotSaveMessage(place, reason));
}

void saveStep(const RankFilePlace &place, int step)
{
    if (const std::optional<QString> reason = faultAtSaveStep(step))
        failSaving(place, *reason);
}

void readStep(const RankFilePlace &place, int step)
{
    if (const std::optional<QString> reason = faultAtReadStep(step))
        failReading(place, *reason);
}

QString nodeKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("フォルダ");
    if (S_ISFIFO(mode))
        return QStringLiteral("名前付きパイプ");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("デバイス");
    if (S_ISSOCK(mode))
        return QStringLiteral("ソケット");
    return QStringLiteral("特殊ファイル");
}

QString notARegularFile(mode_t mode)
{
    return QStringLiteral("通常のファイルではありません (%1)").arg(nodeKind(mode));
}

QString userName(uid_t uid)
{
    if (const passwd *user = ::getpwuid(uid))
        return QFile::decodeName(user->pw_name);
    return QString::number(uid);
}

// Why a walk for a save stopped, as the player is told it.
QString whyStopped(const WalkStop &stop)
{
    const QString at = QFile::decodeName(stop.at);
    switch (stop.kind) {
    case WalkStop::UntrustedLink:
        return QStringLiteral("リンク '%1' の持ち主 (%2) はあなたでもフォルダの持ち主でもないので、たどりません")
            .arg(at, userName(stop.owner));
    case WalkStop::NotMade:
        return QStringLiteral("'%1' を作れません").arg(QDir::toNativeSeparators(at));
    case WalkStop::NotOwned:
        return QStringLiteral("フォルダ '%1' の持ち主 (%2) はあなたではありません").arg(at, userName(stop.owner));
    case WalkStop::OthersMayWrite:
        return QStringLiteral("フォルダ '%1' はほかのユーザーも書き込めます").arg(at);
    case WalkStop::Missing:
        return qt_error_string(stop.error);
    case WalkStop::Failed:
        break;
    }
    return QStringLiteral("'%1': %2").arg(at, qt_error_string(stop.error));
}

// Reads the table under `name` in `folder`. Only a regular file counts: a folder, a
// FIFO or a device under the name is no file, and so is a link put there. It is
// opened without waiting and checked once open, so that a node put there in between
// cannot hold the reading up. A file that cannot be opened is a failed read: the
// next save would replace a table nobody has seen.
std::optional<StoredTable> readIn(const RankFilePlace &place, int folder, const QByteArray &name)
{
    readStep(place, 0);
    OpenFile file(::openat(folder, name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
    if (!file.isOpen()) {
        if (errno == ENOENT || errno == ELOOP)
            return std::nullopt; // none, or a link put there
        failReading(place, qt_error_string(errno));
    }
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;

    // Reading stops after the twentieth line or at byte 26: the rest is never used.
    // No more than one byte over the size limit is ever read.
    QByteArray bytes;
    while (!rankFileBytesComplete(bytes)) {
        if (bytes.size() > RankFileSizeLimit)
            return std::nullopt;
        readStep(place, 1);
        const qsizetype wanted = std::min<qsizetype>(qsizetype(64) * 1024, RankFileSizeLimit + 1 - bytes.size());
        QByteArray chunk(wanted, Qt::Uninitialized);
        const ssize_t got = ::read(file.fd(), chunk.data(), size_t(wanted));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failReading(place, qt_error_string(errno));
        if (got == 0)
            break;
        bytes += chunk.left(got);
    }
    const std::optional<RankTable> table = rankTableFromFileBytes(bytes);
    if (!table)
        return std::nullopt;
    return StoredTable{*table, bytes};
}

// The same file: `fd` is still what is under `name` in `folder`.
bool sameNode(int fd, int folder, const QByteArray &name)
{
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool nothingNamed(int folder, const QByteArray &name)
{
    struct stat named {};
    return ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

// Whether a lock file that is there already is a saving copy's: the player's, the
// folder's owner's, or the group's that shares the folder. Another user's file in a
// folder others may write (sticky 1777) is nobody's lock.
bool lockFileTrusted(int folder, const struct stat &lockFile)
{
    struct stat where {};
    if (::fstat(folder, &where) != 0)
        return false;
    const bool sharedByGroup = (where.st_mode & S_IWGRP) && !(where.st_mode & S_IWOTH);
    return lockFile.st_uid == ::geteuid() || lockFile.st_uid == where.st_uid
        || (sharedByGroup && lockFile.st_gid == where.st_gid);
}

// Opens a file to lock, for reading and writing, without following a link or
// waiting on what is there; only a regular file will do. With `lockFile`, the lock
// file beside the table: made when there is none, and taken only when trusted.
OpenFile openToLock(int folder, const QByteArray &name, bool lockFile)
{
    constexpr int Flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    OpenFile file;
    if (lockFile) {
        file = OpenFile(::openat(folder, name.constData(), Flags | O_CREAT | O_EXCL, 0660));
        if (file.isOpen()) {
            // Every copy that may make the table may open it, whatever the umask; others never.
            ::fchmod(file.fd(), 0660);
            return file;
        }
    }
    file = OpenFile(::openat(folder, name.constData(), Flags));
    struct stat info {};
    if (file.isOpen() && (::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode)))
        return {};
    if (file.isOpen() && lockFile && !lockFileTrusted(folder, info))
        return {};
    return file;
}

enum class Locking { Held, Busy, ReadersOnly, Unsupported };

Locking lockForWriting(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return Locking::Held;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EACCES)
            return Locking::Unsupported;
        break;
    }
    // A read lock is no saving copy's, as those take write locks alone.
    struct flock held {};
    held.l_type = F_WRLCK;
    held.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &held) == 0 && held.l_type == F_RDLCK)
        return Locking::ReadersOnly;
    return Locking::Busy;
}

// The ACL of the file under `name`, empty when it has none beyond its mode. Read
// through the folder's descriptor, not the path.
constexpr char AclName[] = "system.posix_acl_access";

QByteArray aclOf(int folder, const QByteArray &name)
{
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(folder) + '/' + name;
    const ssize_t size = ::lgetxattr(path.constData(), AclName, nullptr, 0);
    if (size <= 0)
        return {};
    QByteArray acl(size, Qt::Uninitialized);
    const ssize_t got = ::lgetxattr(path.constData(), AclName, acl.data(), size_t(size));
    return got == size ? acl : QByteArray();
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Gives a new file the group, mode and ACL the table must keep. Returns false when
// they cannot be given (a group the player is not in, a file system without ACLs).
bool giveKeptAttributes(int fd, const WalkedFile &target)
{
    if (!target.exists) {
        // A new table: as the umask says, but writable by the group in a folder that
        // its group shares (setgid and group-writable), and never by others.
        struct stat folder {};
        mode_t mode = 0666 & ~currentUmask();
        if (::fstat(target.folder.fd(), &folder) == 0 && (folder.st_mode & S_ISGID) && (folder.st_mode & S_IWGRP))
            mode |= S_IRGRP | S_IWGRP;
        return ::fchmod(fd, mode & ~mode_t(S_IWOTH)) == 0;
    }
    const struct stat &old = target.node;
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return false;
    const bool root = ::geteuid() == 0;
    if ((made.st_gid != old.st_gid || (root && made.st_uid != old.st_uid))
        && ::fchown(fd, root ? old.st_uid : uid_t(-1), old.st_gid) != 0)
        return false;
    // A table is data: its read and write bits are kept, others' write excepted.
    if (::fchmod(fd, old.st_mode & 0664) != 0)
        return false;
    const QByteArray acl = aclOf(target.folder.fd(), target.name);
    return acl.isEmpty() || ::fsetxattr(fd, AclName, acl.constData(), size_t(acl.size()), 0) == 0;
}

// Writes each of the twenty lines to `fd`. Throws with the system's reason.
void writeLines(const RankFilePlace &place, int fd, const QByteArrayList &lines)
{
    for (qsizetype n = 0; n < lines.size(); ++n) {
        saveStep(place, int(n) + 1);
        // A short write (a full disk, a size limit) is tried again: the second one says why.
        for (qsizetype done = 0; done < lines[n].size();) {
            const ssize_t written = ::write(fd, lines[n].constData() + done, size_t(lines[n].size() - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                failSaving(place, qt_error_string(written < 0 ? errno : ENOSPC));
            done += written;
        }
    }
}

// The warning for a save that happened but could not be confirmed on the disk.
QString notSynced(const RankFilePlace &place, const QString &reason)
{
    return QStringLiteral("'%1' に保存しましたが、ディスクへの書き込みを確かめられません: %2").arg(shownPath(place), reason);
}

// Writes the existing file in place: it keeps its node, and with it its owner, group,
// mode and ACL, but a failure half-way leaves it damaged. Opened without following a
// link or waiting on a FIFO, and checked to be a regular file before it is changed.
QString writeInPlace(const RankFilePlace &place, const WalkedFile &target, const QByteArrayList &lines)
{
    const OpenFile file(::openat(target.folder.fd(), target.name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen())
        failSaving(place, qt_error_string(errno));
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0)
        failSaving(place, qt_error_string(errno));
    if (!S_ISREG(info.st_mode))
        failSaving(place, notARegularFile(info.st_mode));
    // Written over the old bytes, then cut to size: a full disk shows before the old
    // table is gone.
    qsizetype size = 0;
    for (const QByteArray &line : lines)
        size += line.size();
    writeLines(place, file.fd(), lines);
    saveStep(place, int(lines.size()) + 1);
    if (::ftruncate(file.fd(), off_t(size)) != 0)
        failSaving(place, qt_error_string(errno));
    // The whole table is in the file now: what fails after this is no failed save.
    if (const std::optional<QString> reason = faultAtSaveStep(int(lines.size()) + 2))
        return notSynced(place, *reason);
    return ::fsync(file.fd()) == 0 ? QString() : notSynced(place, qt_error_string(errno));
}

// A name for a new file beside `name` that nothing has yet.
QByteArray temporaryName(const QByteArray &name)
{
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray made = name + '.';
    for (int k = 0; k < 6; ++k)
        made += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)];
    return made;
}

} // namespace

QString cannotSaveMessage(const RankFilePlace &place, const QString &reason)
{
    return QStringLiteral("'%1' を保存できません: %2").arg(shownPath(place), reason);
}

std::optional<StoredTable> ReadRankFile(const RankFilePlace &place)
{
    if (place.path.isEmpty())
        return std::nullopt;
    const Walk walk = walkToFile(QFile::encodeName(place.path));
    if (!walk.file) {
        if (walk.stop.kind == WalkStop::Failed && walk.stop.error != ENOENT && walk.stop.error != ENOTDIR)
            failReading(place, qt_error_string(walk.stop.error));
        return std::nullopt; // a link that is not followed, or a folder that is not there
    }
    if (!walk.file->exists || !S_ISREG(walk.file->node.st_mode))
        return std::nullopt;
    return readIn(place, walk.file->folder.fd(), walk.file->name);
}

RankFileLock::RankFileLock(const RankFilePlace &place) : place_(place)
{
    if (place.path.isEmpty())
        throw AppError(QStringLiteral("Top 10 を保存する場所がありません: %1").arg(whyNoPlace(place)));
    Walk walk = walkToFile(QFile::encodeName(place.path),
                           {!place.dataFolder.isEmpty(), QFile::encodeName(place.dataFolder)});
    if (!walk.file)
        failSaving(place, whyStopped(walk.stop));
    file_ = std::move(*walk.file);
    take();
}

void RankFileLock::take()
{
    const QByteArray lockName = file_.name + ".lock";
    const auto deadline = std::chrono::steady_clock::now() + RankFileLockWait;
    for (;;) {
        // The table when there is one, else the lock file for the table to be.
        const bool tableThere = !nothingNamed(file_.folder.fd(), file_.name);
        OpenFile file = tableThere ? openToLock(file_.folder.fd(), file_.name, false)
                                   : openToLock(file_.folder.fd(), lockName, true);
        if (!file.isOpen())
            return; // nothing this copy may write: its save fails when it writes, blocking none
        beforeLocking();
        const Locking locking = lockForWriting(file.fd());
        if (locking == Locking::ReadersOnly || locking == Locking::Unsupported)
            return; // no saving copy holds it, or a file system without locks
        if (locking == Locking::Held) {
            // Still the file under that name, and still the case it was taken for.
            const bool current = tableThere ? sameNode(file.fd(), file_.folder.fd(), file_.name)
                                            : sameNode(file.fd(), file_.folder.fd(), lockName)
                                                  && nothingNamed(file_.folder.fd(), file_.name);
            if (current) {
                lock_ = std::move(file);
                lockFileHeld_ = !tableThere;
                return;
            }
        }
        if (std::chrono::steady_clock::now() >= deadline)
            failSaving(place_, QStringLiteral("ほかの Tilvaro が保存しています ('%1' がロックされています)")
                                   .arg(QFile::decodeName(file_.path + (tableThere ? "" : ".lock"))));
        file = {};
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

RankFileLock::~RankFileLock()
{
    // Removed while still held, so a copy that waits on it sees it gone and takes a
    // new one. Another user's file in a folder the player may not change stays.
    const QByteArray lockName = file_.name + ".lock";
    if (lockFileHeld_ && sameNode(lock_.fd(), file_.folder.fd(), lockName))
        ::unlinkat(file_.folder.fd(), lockName.constData(), 0);
}

std::optional<StoredTable> RankFileLock::read() const
{
    return readIn(place_, file_.folder.fd(), file_.name);
}

QString RankFileLock::write(const RankTable &table)
{
    const QByteArrayList lines = rankFileLinesFromValues(table);

    // Only a regular file is replaced or written: a folder, a FIFO or a device stays as it is.
    const int folder = file_.folder.fd();
    WalkedFile &target = file_;
    // A link put under the name since the walk is no regular file either.
    target.exists = ::fstatat(folder, target.name.constData(), &target.node, AT_SYMLINK_NOFOLLOW) == 0;
    if (target.exists && !S_ISREG(target.node.st_mode))
        failSaving(place_, notARegularFile(target.node.st_mode));
    if (target.exists && ::faccessat(folder, target.name.constData(), W_OK, AT_EACCESS) != 0)
        failSaving(place_, QStringLiteral("Existing file %1 is not writable").arg(place_.path));
    saveStep(place_, 0);

    // The new file replaces the old one only when complete; until then, and after any
    // failure, the old file stays as it was. A table shared by a group may lie in a
    // folder where the player can write the file but make no new one beside it, or
    // have a group, mode or ACL that a new file of the player's cannot take: there
    // the existing file is written in place, which is not atomic.
    QByteArray temporary;
    OpenFile file;
    for (int tries = 0; !file.isOpen() && tries < 100; ++tries) {
        temporary = temporaryName(target.name);
        file = OpenFile(::openat(folder, temporary.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.isOpen() && errno != EEXIST)
            break;
    }
    if (!file.isOpen()) {
        if (target.exists && (errno == EACCES || errno == EPERM))
            return writeInPlace(place_, target, lines);
        failSaving(place_, qt_error_string(errno));
    }
    bool placed = false;
    const auto removeTemporary = qScopeGuard([&] {
        if (!placed)
            ::unlinkat(folder, temporary.constData(), 0);
    });
    if (!giveKeptAttributes(file.fd(), target)) {
        if (target.exists)
            return writeInPlace(place_, target, lines);
        failSaving(place_, qt_error_string(errno));
    }
    writeLines(place_, file.fd(), lines);
    if (::fsync(file.fd()) != 0)
        failSaving(place_, qt_error_string(errno));
    saveStep(place_, int(lines.size()) + 1);
    if (::renameat(folder, temporary.constData(), folder, target.name.constData()) != 0)
        failSaving(place_, qt_error_string(errno));
    placed = true;

    // The new table is in place: the save has happened. The rename itself reaches the
    // disk only with its folder, which a folder the player may not list cannot give.
    if (const std::optional<QString> reason = faultAtSaveStep(int(lines.size()) + 2))
        return notSynced(place_, *reason);
    const OpenFile synced(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!synced.isOpen() || ::fsync(synced.fd()) != 0)
        return notSynced(place_, qt_error_string(errno));
    return {};
}
