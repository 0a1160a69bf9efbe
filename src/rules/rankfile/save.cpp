// The ranking file's save: the lock, and the reading and writing relative to its folder.

#include "rankfile/save.h"

#include "base/error.h"
#include "rankfile/steps.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The steps of a save after its values are written: the new table put in place, and synced.
constexpr int PlacingStep = 21;
constexpr int SyncingStep = 22;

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
        return QCoreApplication::translate("RankFile", "a folder");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("RankFile", "a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("RankFile", "a device");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("RankFile", "a socket");
    return QCoreApplication::translate("RankFile", "a special file");
}

QString notARegularFile(mode_t mode)
{
    return QCoreApplication::translate("RankFile", "it is not a regular file but %1").arg(nodeKind(mode));
}

QString userName(uid_t uid)
{
    if (const passwd *user = ::getpwuid(uid))
        return QFile::decodeName(user->pw_name);
    return QString::number(uid);
}

// Why a walk for a save stopped, as the player is told it.
QString whyStopped(const WalkStop &stop, const QString &path)
{
    const QString at = QFile::decodeName(stop.at);
    switch (stop.kind) {
    case WalkStop::UntrustedLink:
        if (at == path) // the message names the table already
            return QCoreApplication::translate("RankFile", "it is a link of %1's, who is neither you nor the owner of its folder, so it is not followed")
                .arg(userName(stop.owner));
        return QCoreApplication::translate("RankFile", "the link '%1' belongs to %2, who is neither you nor the owner of its folder, so it is not followed")
            .arg(at, userName(stop.owner));
    case WalkStop::NotMade:
        return QCoreApplication::translate("RankFile", "'%1' cannot be made").arg(QDir::toNativeSeparators(at));
    case WalkStop::NotOwned:
        return QCoreApplication::translate("RankFile", "the folder '%1' belongs to %2, not to you").arg(at, userName(stop.owner));
    case WalkStop::OthersMayWrite:
        return QCoreApplication::translate("RankFile", "other users may write in the folder '%1'").arg(at);
    case WalkStop::Missing:
        return systemReason(stop.error);
    case WalkStop::Failed:
        break;
    }
    if (at == path)
        return systemReason(stop.error);
    return QStringLiteral("'%1': %2").arg(at, systemReason(stop.error));
}

// The table in the open regular file `fd`, read from its start. Reading stops
// after the twentieth line or at byte 26: the rest is never used. No more than one
// byte over the size limit is ever read. `beforeRead` runs before each read, and
// throws to fail it; a read that fails throws with the system's reason.
std::optional<StoredTable> tableIn(int fd, const std::function<void()> &beforeRead,
                                   const std::function<void(int error)> &failed)
{
    QByteArray bytes;
    while (!rankFileBytesComplete(bytes)) {
        if (bytes.size() > RankFileSizeLimit)
            return std::nullopt;
        beforeRead();
        const qsizetype wanted = std::min<qsizetype>(qsizetype(64) * 1024, RankFileSizeLimit + 1 - bytes.size());
        QByteArray chunk(wanted, Qt::Uninitialized);
        const ssize_t got = ::pread(fd, chunk.data(), size_t(wanted), off_t(bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failed(errno);
        if (got <= 0)
            break;
        bytes += chunk.left(got);
    }
    const std::optional<RankTable> table = rankTableFromFileBytes(bytes);
    if (!table)
        return std::nullopt;
    return StoredTable{*table, bytes};
}

// Reads the table under `name` in `folder`. Only a regular file counts: a folder, a
// FIFO or a device under the name is no file, and so is a link put there. It is
// opened without waiting and checked once open, so that a node put there in between
// cannot hold the reading up. A file that cannot be opened is a failed read: the
// next save would replace a table nobody has seen.
std::optional<StoredTable> readIn(const RankFilePlace &place, int folder, const QByteArray &name)
{
    readStep(place, 0);
    OpenFile file(::openat(folder, name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW));
    if (!file.isOpen()) {
        if (errno == ENOENT || errno == ELOOP)
            return std::nullopt; // none, or a link put there
        failReading(place, systemReason(errno));
    }
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return tableIn(file.fd(), [&] { readStep(place, 1); },
                   [&](int error) { failReading(place, systemReason(error)); });
}

// Whether the regular file under `name` is something a save would lose: not empty,
// and no table. One this copy cannot read counts as a table, as before any save.
bool holdsSomethingElse(int folder, const QByteArray &name)
{
    const OpenFile file(::openat(folder, name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW));
    struct stat info {};
    if (!file.isOpen() || ::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0)
        return false;
    bool unreadable = false;
    const std::optional<StoredTable> table = tableIn(file.fd(), [] {}, [&](int) { unreadable = true; });
    return !table && !unreadable;
}

// The same file: `fd` is still what is under `name` in `folder`.
bool sameNode(int fd, int folder, const QByteArray &name)
{
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Whether a node under the lock file's name is a saving copy's: the player's, the
// folder's owner's, or anyone's in a folder that only its owner and group may
// change. Another user's node in a folder others may write (sticky 1777) is
// nobody's lock.
bool lockFileTrusted(int folder, const struct stat &lockFile)
{
    struct stat where {};
    if (::fstat(folder, &where) != 0)
        return false;
    return lockFile.st_uid == ::geteuid() || lockFile.st_uid == where.st_uid || !(where.st_mode & S_IWOTH);
}

enum class Locking { Held, Busy, Unsupported };

// Takes a lock of `type` on the whole of `fd` without waiting. A read lock that
// another holds is busy to a writer too: a copy that can only lock the table waits
// for every lock on it, a reader's included.
Locking lockWhole(int fd, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return Locking::Held;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EACCES ? Locking::Busy : Locking::Unsupported;
    }
}

// A name for a new file beside `name` that nothing has yet: the name, a dot and six
// letters or digits.
QByteArray temporaryName(const QByteArray &name)
{
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray made = name + '.';
    for (int k = 0; k < 6; ++k)
        made += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)];
    return made;
}

bool isTemporaryOf(const QByteArray &entry, const QByteArray &name)
{
    if (entry.size() != name.size() + 7 || !entry.startsWith(name + '.'))
        return false;
    return std::all_of(entry.cbegin() + name.size() + 1, entry.cend(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// What became of an attempt at the lock file.
// Held; Busy: another copy holds it; Unusable: there, but not to be had by this copy;
// None: none can be made here, or the node there is nobody's lock; Again: changed
// meanwhile, to be tried again.
enum class LockFile { Held, Busy, Unusable, None, Again };

constexpr int LockOpenFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

bool cannotMakeHere(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// Makes the lock file, already locked and with its final mode, and puts it under
// `lockName`: unnamed until then (O_TMPFILE), or under a name of its own where the
// file system cannot make an unnamed file. No copy ever sees it without its lock or
// with another mode: every copy that may make the table may open it (0660, whatever
// the umask), others never.
LockFile makeLockFile(int folder, const QByteArray &lockName, OpenFile &made)
{
    for (bool unnamed : {true, false}) {
        QByteArray named;
        OpenFile file(unnamed ? ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600) : -1);
        if (!file.isOpen() && unnamed) {
            if (cannotMakeHere(errno))
                return LockFile::None;
            continue;
        }
        if (!unnamed) {
            named = temporaryName(lockName);
            file = OpenFile(::openat(folder, named.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (!file.isOpen())
                return cannotMakeHere(errno) ? LockFile::None : LockFile::Again;
        }
        const auto removeName = qScopeGuard([&] {
            if (!named.isEmpty())
                ::unlinkat(folder, named.constData(), 0);
        });
        if (::fchmod(file.fd(), 0660) != 0 || lockWhole(file.fd(), F_WRLCK) == Locking::Busy)
            return LockFile::Again;
        const int linked = unnamed
            ? ::linkat(AT_FDCWD, ("/proc/self/fd/" + QByteArray::number(file.fd())).constData(), folder,
                       lockName.constData(), AT_SYMLINK_FOLLOW)
            : ::linkat(folder, named.constData(), folder, lockName.constData(), 0);
        if (linked == 0) {
            made = std::move(file);
            return LockFile::Held;
        }
        if (errno == EEXIST)
            return LockFile::Again; // another copy's, made meanwhile
        if (cannotMakeHere(errno))
            return LockFile::None;
        // No /proc to link an unnamed file by: the named way.
    }
    return LockFile::Again;
}

// Takes the lock file beside the table: made when there is none. One that is there
// is the lock of a saving copy; unusable when this copy cannot have it: not a
// regular file, or one it cannot open for writing. Its type is looked at before it
// is opened, so no FIFO or device is ever opened.
LockFile takeLockFile(int folder, const QByteArray &lockName, OpenFile &held)
{
    struct stat named {};
    if (::fstatat(folder, lockName.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? makeLockFile(folder, lockName, held) : LockFile::Unusable;
    if (!lockFileTrusted(folder, named))
        return LockFile::None;
    if (!S_ISREG(named.st_mode))
        return LockFile::Unusable;
    OpenFile file(::openat(folder, lockName.constData(), LockOpenFlags));
    if (!file.isOpen())
        return errno == ENOENT ? LockFile::Again : LockFile::Unusable;
    beforeLocking();
    const Locking locking = lockWhole(file.fd(), F_WRLCK);
    if (locking == Locking::Busy)
        return LockFile::Busy;
    if (locking == Locking::Unsupported)
        return LockFile::None; // a file system without locks
    if (!sameNode(file.fd(), folder, lockName))
        return LockFile::Again; // removed or replaced by the copy that held it
    held = std::move(file);
    return LockFile::Held;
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
                failSaving(place, systemReason(written < 0 ? errno : ENOSPC));
            done += written;
        }
    }
}

// The warning for a save that happened but could not be confirmed on the disk.
QString notSynced(const RankFilePlace &place, const QString &reason)
{
    return QCoreApplication::translate("RankFile", "Saved to '%1', but the disk could not confirm it: %2").arg(shownPath(place), reason);
}

// Writes the existing file in place: it keeps its node, and with it its owner,
// group, mode and ACL. Opened without following a link or waiting on a FIFO, and
// checked to be a regular file of one name before it is changed: a file with another
// name too (a hard link) may be another user's. The whole table goes in with one
// write at the start, its room taken first, so that a full disk or a size limit
// shows before any byte changes; then the file is cut to it. Until the cut a longer
// old table's end stays behind the twentieth line, where reading never looks: at no
// moment does the file hold less than a whole table, the old one or the new.
QString writeInPlace(const RankFilePlace &place, const WalkedFile &target, const QByteArray &image, bool somethingElse)
{
    const OpenFile file(::openat(target.folder.fd(), target.name.constData(),
                                 O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isOpen())
        failSaving(place, systemReason(errno));
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0)
        failSaving(place, systemReason(errno));
    if (!S_ISREG(info.st_mode))
        failSaving(place, notARegularFile(info.st_mode));
    if (info.st_nlink > 1)
        failSaving(place, QCoreApplication::translate("RankFile", "the file has another name too (a hard link), so it is not written"));
    if (somethingElse)
        failSaving(place, QCoreApplication::translate("RankFile", "the file holds no Top 10, so it is not written over"));
    const auto size = off_t(image.size());
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && rlim_t(size) > limit.rlim_cur)
        failSaving(place, systemReason(EFBIG));
    if (::fallocate(file.fd(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        failSaving(place, systemReason(errno));
    saveStep(place, 1);
    ssize_t written = -1;
    do
        written = ::pwrite(file.fd(), image.constData(), size_t(size), 0);
    while (written < 0 && errno == EINTR);
    if (written != ssize_t(size))
        failSaving(place, systemReason(written < 0 ? errno : ENOSPC));
    saveStep(place, PlacingStep);
    if (::ftruncate(file.fd(), size) != 0)
        failSaving(place, systemReason(errno));
    // The whole table is in the file now: what fails after this is no failed save.
    if (const std::optional<QString> reason = faultAtSaveStep(SyncingStep))
        return notSynced(place, *reason);
    return ::fsync(file.fd()) == 0 ? QString() : notSynced(place, systemReason(errno));
}

// Removes the new files that saves of this player's left beside the table when they
// were stopped before putting them in place ("<table>.XXXXXX", and the lock file's
// "<table>.lock.XXXXXX"). Run under the lock file, which every copy that makes them
// holds. Another user's stay.
void removeLeftovers(int folder, const QByteArray &name)
{
    OpenFile listed(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listed.isOpen())
        return; // a folder the player may not list: nothing to find
    DIR *entries = ::fdopendir(listed.fd());
    if (!entries)
        return;
    listed.release();
    const auto closeIt = qScopeGuard([&] { ::closedir(entries); });
    const QByteArray lockName = name + ".lock";
    while (const dirent *entry = ::readdir(entries)) {
        const QByteArray entryName(entry->d_name);
        if (!isTemporaryOf(entryName, name) && !isTemporaryOf(entryName, lockName))
            continue;
        struct stat info {};
        if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
            && info.st_uid == ::geteuid())
            ::unlinkat(folder, entry->d_name, 0);
    }
}

// Gives the file under `name`, which is no table, a name of its own beside it.
// Returns that name; throws when none can be given.
QByteArray keepAside(const RankFilePlace &place, int folder, const QByteArray &name)
{
    for (int n = 1; n <= 100; ++n) {
        QByteArray aside = name + ".not-a-table" + (n == 1 ? QByteArray() : '.' + QByteArray::number(n));
        if (::linkat(folder, name.constData(), folder, aside.constData(), 0) == 0)
            return aside;
        if (errno != EEXIST)
            failSaving(place, systemReason(errno));
    }
    failSaving(place, systemReason(EEXIST));
}

} // namespace

QString cannotSaveMessage(const RankFilePlace &place, const QString &reason)
{
    return QCoreApplication::translate("RankFile", "Cannot save '%1': %2").arg(shownPath(place), reason);
}

std::optional<StoredTable> ReadRankFile(const RankFilePlace &place)
{
    if (place.path.isEmpty())
        return std::nullopt;
    const Walk walk = walkToFile(QFile::encodeName(place.path));
    if (!walk.file) {
        if (walk.stop.kind == WalkStop::Failed && walk.stop.error != ENOENT && walk.stop.error != ENOTDIR)
            failReading(place, systemReason(walk.stop.error));
        return std::nullopt; // a link that is not followed, or a folder that is not there
    }
    if (!walk.file->exists || !S_ISREG(walk.file->node.st_mode))
        return std::nullopt;
    return readIn(place, walk.file->folder.fd(), walk.file->name);
}

RankFileLock::RankFileLock(const RankFilePlace &place) : place_(place)
{
    if (place.path.isEmpty())
        throw AppError(QCoreApplication::translate("RankFile", "There is no place to save the Top 10: %1").arg(whyNoPlace(place)));
    Walk walk = walkToFile(QFile::encodeName(place.path),
                           {!place.dataFolder.isEmpty(), QFile::encodeName(place.dataFolder)});
    if (!walk.file)
        failSaving(place, whyStopped(walk.stop, place.path));
    file_ = std::move(*walk.file);
    take();
}

// The lock file first, where this copy may have it; the table's lock second, when
// there is a table: a read lock beside the lock file, or a write lock for a copy
// that cannot have the lock file. So two saving copies always exclude each other,
// whatever lock file is there; without a table, a lock file this copy cannot have
// is busy. A reader's lock on the table holds up only a copy that locks the table
// for writing, and that one for the wait at most.
void RankFileLock::take()
{
    const QByteArray lockName = file_.name + ".lock";
    const int folder = file_.folder.fd();
    const auto deadline = std::chrono::steady_clock::now() + RankFileLockWait;
    for (;;) {
        QByteArray busy;
        OpenFile lockFile;
        const LockFile taken = takeLockFile(folder, lockName, lockFile);
        const bool lockFileHeld = taken == LockFile::Held;
        struct stat table {};
        const bool tableThere = ::fstatat(folder, file_.name.constData(), &table, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(table.st_mode);
        if (taken == LockFile::Busy || (taken == LockFile::Unusable && !tableThere))
            busy = file_.path + ".lock";
        else if (taken != LockFile::Again && tableThere) {
            OpenFile file(::openat(folder, file_.name.constData(),
                                   (lockFileHeld ? O_RDONLY : O_RDWR) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
            if (file.isOpen())
                beforeLocking();
            const Locking locking = file.isOpen() ? lockWhole(file.fd(), lockFileHeld ? F_RDLCK : F_WRLCK)
                                                  : Locking::Unsupported;
            if (locking == Locking::Busy || (locking == Locking::Held && !sameNode(file.fd(), folder, file_.name)))
                busy = file_.path; // held, or replaced meanwhile: taken again on the new one
            else if (locking == Locking::Held)
                tableLock_ = std::move(file);
            // Unsupported, or a table this copy cannot open so: the lock file alone, if any.
        }
        if (busy.isEmpty() && taken != LockFile::Again) {
            lock_ = std::move(lockFile);
            lockFileHeld_ = lockFileHeld;
            return;
        }
        if (lockFileHeld && sameNode(lockFile.fd(), folder, lockName)) // let go while waiting
            ::unlinkat(folder, lockName.constData(), 0);
        if (std::chrono::steady_clock::now() >= deadline)
            failSaving(place_, busy == file_.path // the message names the table already
                                   ? QCoreApplication::translate("RankFile", "another copy of Tilvaro is saving it")
                                   : QCoreApplication::translate("RankFile", "'%1' is locked by another copy of Tilvaro, which is saving")
                                         .arg(QFile::decodeName(busy.isEmpty() ? file_.path + ".lock" : busy)));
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
    const QByteArray image = lines.join();

    // Only a regular file is replaced or written: a folder, a FIFO or a device stays as it is.
    const int folder = file_.folder.fd();
    WalkedFile &target = file_;
    // A link put under the name since the walk is no regular file either.
    target.exists = ::fstatat(folder, target.name.constData(), &target.node, AT_SYMLINK_NOFOLLOW) == 0;
    if (target.exists && !S_ISREG(target.node.st_mode))
        failSaving(place_, notARegularFile(target.node.st_mode));
    if (target.exists && ::faccessat(folder, target.name.constData(), W_OK, AT_EACCESS) != 0)
        failSaving(place_, QCoreApplication::translate("RankFile", "you may not write to the file"));
    saveStep(place_, 0);
    // A file that holds something else than a table is kept, under a name of its own.
    const bool somethingElse = target.exists && holdsSomethingElse(folder, target.name);
    if (lockFileHeld_)
        removeLeftovers(folder, target.name);

    // The new file replaces the old one only when complete; until then, and after any
    // failure, the old file stays as it was. A table shared by a group may lie in a
    // folder where the player can write the file but make no new one beside it, or
    // have a group, mode or ACL that a new file of the player's cannot take: there
    // the existing file is written in place, which a crash of the system can leave
    // half-written. The player is told so once.
    const auto inPlace = [&] {
        QString warning = writeInPlace(place_, target, image, somethingElse);
        static QList<QByteArray> told;
        if (told.contains(target.path))
            return warning;
        told.append(target.path);
        const QString notAtomic = QCoreApplication::translate("RankFile", "'%1' cannot be replaced whole here, so it was written over in place; "
                                                                    "should the system stop while it is written, the table "
                                                                    "can be damaged")
                                      .arg(shownPath(place_));
        return warning.isEmpty() ? notAtomic : warning + QLatin1Char('\n') + notAtomic;
    };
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
            return inPlace();
        failSaving(place_, systemReason(errno));
    }
    bool placed = false;
    const auto removeTemporary = qScopeGuard([&] {
        if (!placed)
            ::unlinkat(folder, temporary.constData(), 0);
    });
    if (!giveKeptAttributes(file.fd(), target)) {
        if (target.exists)
            return inPlace();
        failSaving(place_, systemReason(errno));
    }
    writeLines(place_, file.fd(), lines);
    if (::fsync(file.fd()) != 0)
        failSaving(place_, systemReason(errno));
    saveStep(place_, PlacingStep);
    QString note;
    if (somethingElse) {
        const QByteArray aside = keepAside(place_, folder, target.name);
        note = QCoreApplication::translate("RankFile", "'%1' held no Top 10, so it was kept as '%2'")
                   .arg(shownPath(place_), QFile::decodeName(aside));
    }
    if (::renameat(folder, temporary.constData(), folder, target.name.constData()) != 0)
        failSaving(place_, systemReason(errno));
    placed = true;

    // The new table is in place: the save has happened. The rename itself reaches the
    // disk only with its folder, which a folder the player may not list cannot give.
    const auto withNote = [&](const QString &warning) {
        return note.isEmpty() || warning.isEmpty() ? note + warning : warning + QLatin1Char('\n') + note;
    };
    if (const std::optional<QString> reason = faultAtSaveStep(SyncingStep))
        return withNote(notSynced(place_, *reason));
    const OpenFile synced(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!synced.isOpen() || ::fsync(synced.fd()) != 0)
        return withNote(notSynced(place_, systemReason(errno)));
    return note;
}
