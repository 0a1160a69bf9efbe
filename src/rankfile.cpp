#include "rankfile.h"

#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// ---- The file's layout -----------------------------------------------------

constexpr char CR = 13;
constexpr char LF = 10;
constexpr char EndOfFile = 26;
constexpr int ValueCount = 20;

QString shownInMessage(const QString &value)
{
    constexpr qsizetype Longest = 40;
    return value.size() <= Longest ? value : value.left(Longest) + QStringLiteral("…");
}

// The stored line of a value, scrambled, then CR LF; or, when reading would not give
// the value back, why not.
struct StoredLine
{
    QByteArray line;
    QString fault;
};

StoredLine storedLine(const QString &value)
{
    const Cp932Encoded encoded = cp932FromText(value);
    if (encoded.badIndex >= 0) {
        const qsizetype i = encoded.badIndex;
        const bool pair = value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate();
        return {{}, QStringLiteral("'%1' には記録できない文字 '%2' があります")
                        .arg(shownInMessage(value), value.mid(i, pair ? 2 : 1))};
    }
    const QByteArray scrambled = scrambleText(encoded.bytes);
    // Reading ends a value at a CR and the file at byte 26; the scramble makes them
    // only at later positions, so the player's remedy is a shorter name.
    if (scrambled.contains(CR) || scrambled.contains(EndOfFile))
        return {{}, QStringLiteral("'%1' は長すぎて記録できません").arg(shownInMessage(value))};
    return {scrambled + "\r\n", {}};
}

// The size of the file that the table is written as, whether or not it can be.
qsizetype storedSize(const RankTable &table)
{
    qsizetype size = 0;
    for (int n = 0; n < ValueCount; ++n) {
        const bool emptyName = n % 2 == 0 && table[n].isEmpty();
        size += (emptyName ? qsizetype(7) : cp932FromText(table[n]).bytes.size()) + 2;
    }
    return size;
}

// The twenty stored lines, or why the table cannot be stored (then `fault` is set).
struct StoredLines
{
    std::array<QByteArray, ValueCount> lines;
    QString fault;
};

StoredLines tryStoredLines(const RankTable &table)
{
    StoredLines stored;
    for (int n = 0; n < ValueCount; ++n) {
        const bool emptyName = n % 2 == 0 && table[n].isEmpty();
        StoredLine line = storedLine(emptyName ? QStringLiteral("Nothing") : table[n]);
        if (!line.fault.isEmpty())
            return {{}, line.fault};
        stored.lines[n] = line.line;
    }
    // Reading would take a longer file for none.
    if (storedSize(table) > RankFileSizeLimit) {
        const auto longest = std::max_element(table.cbegin(), table.cend(),
                                              [](const QString &a, const QString &b) { return a.size() < b.size(); });
        return {{}, QStringLiteral("'%1' は長すぎて記録できません").arg(shownInMessage(*longest))};
    }
    return stored;
}

// The twenty stored lines. Throws AppError when the table cannot be stored.
std::array<QByteArray, ValueCount> storedLines(const RankTable &table)
{
    StoredLines stored = tryStoredLines(table);
    if (!stored.fault.isEmpty())
        throw AppError(stored.fault);
    return stored.lines;
}

} // namespace

RankTable rankValuesFromFileBytes(const QByteArray &bytes)
{
    qsizetype end = bytes.indexOf(EndOfFile);
    if (end < 0)
        end = bytes.size();
    RankTable values;
    qsizetype pos = 0;
    for (QString &value : values) {
        if (pos >= end)
            break;
        qsizetype cr = bytes.indexOf(CR, pos);
        if (cr < 0 || cr > end)
            cr = end;
        value = textFromCp932(unscrambleText(bytes.mid(pos, cr - pos)));
        pos = cr + 1;
        if (pos < end && bytes[pos] == LF)
            ++pos;
    }
    return values;
}

QByteArray rankFileBytesFromValues(const RankTable &table)
{
    QByteArray bytes;
    for (const QByteArray &line : storedLines(table))
        bytes += line;
    return bytes;
}

bool rankTableStorable(const RankTable &table)
{
    return tryStoredLines(table).fault.isEmpty();
}

// ---- Where the file lives -----------------------------------------------------

namespace {
// Whether the executable runs where CMake built it: a CMakeCache.txt in its folder or
// in one above. Its records must not go with the build tree when that is cleaned.
bool inBuildTree(const QString &executableFolder)
{
    QDir folder(QFileInfo(executableFolder).absoluteFilePath());
    do {
        if (folder.exists(QStringLiteral("CMakeCache.txt")))
            return true;
    } while (folder.cdUp());
    return false;
}

// The path the system gives as bytes, as the program names it; nothing when the
// program's names cannot hold those bytes (they are not UTF-8).
std::optional<QString> pathFromBytes(const QByteArray &bytes)
{
    const QString path = QFile::decodeName(bytes);
    if (QFile::encodeName(path) != bytes)
        return std::nullopt;
    return path;
}

QString noDataFolder()
{
    return QStringLiteral("XDG_DATA_HOME も HOME も絶対パスではありません");
}
} // namespace

RankFilePlace rankFilePlaceFor(const QString &executableFolder, const DataFolder &dataHome)
{
    // Without its own folder a copy would aim at the current folder or the root.
    if (!executableFolder.startsWith(QLatin1Char('/')))
        return {{}, false, QStringLiteral("実行ファイルのフォルダがわかりません"), {}};
    const bool installed = QFileInfo::exists(
        executableFolder + QStringLiteral("/../share/applications/" TILVARO_APP_ID ".desktop"));
    if (!installed && !inBuildTree(executableFolder))
        return {rankFileNameFor(executableFolder), false, {}, {}};
    if (dataHome.path.isEmpty())
        return {{}, false, dataHome.missing, {}};
    return {rankFileNameFor(dataHome.path + QStringLiteral("/tilvaro")), true, {}, {}};
}

DataFolder userDataFolder(const QByteArray &xdgDataHome, const QByteArray &home)
{
    // Only "/" makes a path absolute: Qt would take ":data" for one of its resources.
    const auto usable = [](const char *variable, const QByteArray &value) -> std::optional<DataFolder> {
        if (!value.startsWith('/'))
            return std::nullopt;
        if (const std::optional<QString> path = pathFromBytes(value))
            return DataFolder{*path, {}};
        return DataFolder{{}, QStringLiteral("%1 '%2' は UTF-8 のパスではありません")
                                  .arg(QLatin1String(variable), QFile::decodeName(value))};
    };
    if (std::optional<DataFolder> folder = usable("XDG_DATA_HOME", xdgDataHome))
        return *folder;
    if (std::optional<DataFolder> folder = usable("HOME", home)) {
        if (!folder->path.isEmpty())
            folder->path += QStringLiteral("/.local/share");
        return *folder;
    }
    return {{}, noDataFolder()};
}

// ---- Links, and the file really meant ------------------------------------------

namespace {

// A name resolved the way the system would, following only links the player may
// trust: the player's own, or those of the owner of the folder that holds them. So a
// link that another user planted in a folder both may write never decides where the
// player's save goes (the kernel guards only sticky world-writable folders so).
struct ResolvedName
{
    QByteArray path;          // the name with every link followed: none is left in it
    bool exists = false;      // something is there; `node` says what
    struct stat node {};
    int error = 0;            // a step that failed (a folder that cannot be entered)
    QByteArray untrustedLink; // a link that is not followed; `path` is then empty
    uid_t linkOwner = 0;
};

constexpr int MostLinks = 40; // as the system's own limit

ResolvedName resolveTrusted(const QByteArray &given)
{
    ResolvedName resolved;
    const QByteArray name = given.startsWith('/') || given.isEmpty()
                                ? given : QFile::encodeName(QDir::currentPath()) + '/' + given;
    QByteArrayList pending = name.split('/'); // its last item is the next step
    std::reverse(pending.begin(), pending.end());
    QByteArray done; // the resolved folder so far, empty for the root
    struct stat folder {};
    const auto enter = [&](const QByteArray &path) { return ::stat(path.isEmpty() ? "/" : path.constData(), &folder); };
    if (!name.startsWith('/') || enter(done) != 0) {
        resolved.error = name.startsWith('/') ? errno : ENOENT;
        return resolved;
    }
    int links = 0;
    while (!pending.isEmpty()) {
        const QByteArray part = pending.takeLast();
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            done.truncate(std::max<qsizetype>(0, done.lastIndexOf('/')));
            enter(done);
            continue;
        }
        const QByteArray next = done + '/' + part;
        struct stat node {};
        if (::lstat(next.constData(), &node) != 0) {
            if (errno != ENOENT && errno != ENOTDIR) {
                resolved.error = errno;
                resolved.path = next;
                return resolved;
            }
            std::reverse(pending.begin(), pending.end());
            resolved.path = pending.isEmpty() ? next : next + '/' + pending.join('/');
            return resolved;
        }
        if (S_ISLNK(node.st_mode)) {
            if (node.st_uid != ::geteuid() && node.st_uid != folder.st_uid) {
                resolved.untrustedLink = next;
                resolved.linkOwner = node.st_uid;
                return resolved;
            }
            // Links under /proc report no size: the buffer is never smaller than a path.
            QByteArray target(std::max<qsizetype>(qsizetype(node.st_size) + 1, PATH_MAX), Qt::Uninitialized);
            const ssize_t size = ::readlink(next.constData(), target.data(), size_t(target.size()));
            if (++links > MostLinks || size < 0 || size >= target.size()) {
                resolved.error = size < 0 ? errno : ELOOP;
                resolved.path = next;
                return resolved;
            }
            target.truncate(size);
            if (target.startsWith('/')) {
                done.clear();
                enter(done);
            }
            QByteArrayList parts = target.split('/');
            std::reverse(parts.begin(), parts.end());
            pending += parts;
            continue;
        }
        done = next;
        if (pending.isEmpty()) {
            resolved.exists = true;
            resolved.node = node;
        } else {
            folder = node; // not a folder: the next step fails, as opening would
        }
    }
    resolved.path = done.isEmpty() ? QByteArray("/") : done;
    return resolved;
}

QString userName(uid_t uid)
{
    if (const passwd *user = ::getpwuid(uid))
        return QFile::decodeName(user->pw_name);
    return QString::number(uid);
}

} // namespace

// ---- Reading and writing ---------------------------------------------------

namespace {

const QString InjectedReason = QStringLiteral("injected fault");

[[noreturn]] void failReading(const RankFilePlace &place, const QString &reason);
[[noreturn]] void failSaving(const RankFilePlace &place, const QString &reason);

// A step of a save or a read, where a test may step in or make it fail.
void saveStep(const RankFilePlace &place, int step)
{
    if (InjectedRankFileFault.atSaveStep)
        InjectedRankFileFault.atSaveStep(step);
    if (InjectedRankFileFault.saveStep == step)
        failSaving(place, InjectedReason);
}

void readStep(const RankFilePlace &place, int step)
{
    if (InjectedRankFileFault.atReadStep)
        InjectedRankFileFault.atReadStep(step);
    if (InjectedRankFileFault.readStep == step)
        failReading(place, InjectedReason);
}

[[noreturn]] void failReading(const RankFilePlace &place, const QString &reason)
{
    throw AppError(QStringLiteral("'%1' を読み込めません: %2").arg(QDir::toNativeSeparators(place.path), reason));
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

// A copy that keeps its file in the per-user data folder has none without a home.
void requirePlace(const RankFilePlace &place)
{
    if (place.path.isEmpty())
        throw AppError(QStringLiteral("Top 10 を保存する場所がありません: %1")
                           .arg(place.missing.isEmpty() ? noDataFolder() : place.missing));
}

[[noreturn]] void failSaving(const RankFilePlace &place, const QString &reason)
{
    throw AppError(QStringLiteral("'%1' を保存できません: %2").arg(QDir::toNativeSeparators(place.path), reason));
}

// The file meant: the one a held lock resolved, else the place's path resolved now.
ResolvedName resolvedFile(const RankFilePlace &place)
{
    return resolveTrusted(place.lockedFile.isEmpty() ? QFile::encodeName(place.path) : place.lockedFile);
}

// The file a save writes. A link the player may not trust fails the save, naming it
// and why.
ResolvedName savedName(const RankFilePlace &place)
{
    ResolvedName resolved = resolvedFile(place);
    if (!resolved.untrustedLink.isEmpty())
        failSaving(place, QStringLiteral("リンク '%1' の持ち主 (%2) はあなたでもフォルダの持ち主でもないので、たどりません")
                       .arg(QFile::decodeName(resolved.untrustedLink), userName(resolved.linkOwner)));
    if (resolved.error != 0)
        failSaving(place, QStringLiteral("'%1': %2").arg(QFile::decodeName(resolved.path), qt_error_string(resolved.error)));
    return resolved;
}

// Makes the missing folders of `folder`, each 0700 whatever the umask: a data folder
// is the player's alone. Returns false when one cannot be made.
bool makeFolders(const QString &folder)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray step = slash < 0 ? path : path.left(slash);
        if (::mkdir(step.constData(), 0700) == 0) {
            if (::chmod(step.constData(), 0700) != 0)
                return false;
        } else if (errno != EEXIST) {
            return false;
        }
        if (slash < 0)
            return QFileInfo(folder).isDir();
    }
}

} // namespace

bool ReadRankFile(const RankFilePlace &place, RankTable &table, std::optional<QByteArray> *bytesRead)
{
    if (bytesRead)
        bytesRead->reset();
    // Only a regular file counts, after trusted links: a folder, a FIFO or a device
    // under the name is no file, and so is a link that is not followed. It is opened
    // without waiting and checked again once open, so that a node put there in
    // between cannot hold the reading up. A folder that cannot be entered, or a file
    // that cannot be opened, is a failed read: the next save would replace a table
    // nobody has seen.
    const ResolvedName name = resolvedFile(place);
    if (!name.untrustedLink.isEmpty() || place.path.isEmpty())
        return false;
    if (name.error != 0)
        failReading(place, qt_error_string(name.error));
    if (!name.exists || !S_ISREG(name.node.st_mode))
        return false;
    readStep(place, 0);
    const int fd = ::open(name.path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP)
            return false; // gone, or a link put there, since it was looked at
        failReading(place, qt_error_string(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        failReading(place, file.errorString());
    }

    // Reading stops after the twentieth line or at byte 26: the rest is never used.
    // No more than one byte over the size limit is ever read.
    QByteArray bytes;
    qsizetype lines = 0;
    while (lines < ValueCount) {
        if (bytes.size() > RankFileSizeLimit)
            return false;
        readStep(place, 1);
        const QByteArray chunk = file.read(std::min<qint64>(qint64(64) * 1024, RankFileSizeLimit + 1 - bytes.size()));
        if (file.error() != QFileDevice::NoError)
            failReading(place, file.errorString());
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        if (chunk.contains(EndOfFile))
            break;
        lines += chunk.count(CR);
    }
    file.close();

    // One rule for both ways: a table whose file, written back, would be over the
    // limit is no ranking file, so whatever is read can be saved again.
    const RankTable values = rankValuesFromFileBytes(bytes);
    if (storedSize(values) > RankFileSizeLimit)
        return false;
    table = values;
    if (bytesRead)
        *bytesRead = bytes;
    return true;
}

namespace {

// Opens a lock's file without following a link and without blocking on what is
// there; only a regular file will do. -1 when none can be had.
int openLockFile(const QByteArray &path, bool create)
{
    constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = create ? ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | Flags, 0644) : -1;
    if (fd >= 0) {
        ::fchmod(fd, 0644); // every copy may open it, whatever the umask; it holds nothing
        return fd;
    }
    fd = ::open(path.constData(), O_RDWR | Flags);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(path.constData(), O_RDONLY | Flags); // flock needs no writing
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

// Whether `fd` is still the file under `path`: one removed or replaced after it was
// opened must be opened again.
bool stillNamed(int fd, const QByteArray &path)
{
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

} // namespace

RankFileLock::RankFileLock(const RankFilePlace &place) : place_(place)
{
    requirePlace(place);
    // The lock lives in the file's folder, which a save makes first where it may.
    if (place.makeFolder)
        makeFolders(QFileInfo(place.path).absolutePath());
    const ResolvedName target = savedName(place);
    const QByteArray lockName = target.path + ".lock";
    const auto deadline = std::chrono::steady_clock::now() + RankFileLockWait;
    const auto heldTooLong = [&](int fd, const QByteArray &locked) {
        ::close(fd);
        failSaving(place, QStringLiteral("ほかの Tilvaro が保存しています ('%1' がロックされています)").arg(QFile::decodeName(locked)));
    };
    for (;;) {
        // The lock file beside the real file; where none can be had, the real file.
        QByteArray locked = lockName;
        int fd = openLockFile(lockName, true);
        if (fd < 0) {
            locked = target.path;
            fd = openLockFile(target.path, false);
        }
        if (fd < 0)
            break; // nothing to lock here: the save goes on without
        int result = 0;
        while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && (errno == EWOULDBLOCK || errno == EINTR)) {
            if (std::chrono::steady_clock::now() >= deadline)
                heldTooLong(fd, locked);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (result != 0) {
            ::close(fd); // a file system without locks: the save goes on without
            break;
        }
        if (stillNamed(fd, locked)) {
            fd_ = fd;
            if (locked == lockName)
                removeOnRelease_ = lockName;
            break;
        }
        // Removed or replaced by its holder meanwhile: the new one counts.
        if (std::chrono::steady_clock::now() >= deadline)
            heldTooLong(fd, locked);
        ::close(fd);
    }
    place_.lockedFile = target.path;
}

RankFileLock::~RankFileLock()
{
    // Removed while still held, so a copy that waits on it sees it gone and takes a
    // new one. Another user's file in a folder the player may not change stays.
    if (!removeOnRelease_.isEmpty())
        ::unlink(removeOnRelease_.constData());
    if (fd_ >= 0)
        ::close(fd_);
}

namespace {

constexpr char AclName[] = "system.posix_acl_access";

// The ACL of a file, empty when it has none beyond its mode.
QByteArray aclOf(const QByteArray &path)
{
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
bool giveKeptAttributes(int fd, const QByteArray &target, const struct stat *old)
{
    if (!old) {
        // A new table: as the umask says, but writable by the group in a folder that
        // its group shares (setgid and group-writable), and never by others.
        const QByteArray folder = target.left(target.lastIndexOf('/'));
        struct stat info {};
        mode_t mode = 0666 & ~currentUmask();
        if (::stat(folder.isEmpty() ? "/" : folder.constData(), &info) == 0 && (info.st_mode & S_ISGID)
            && (info.st_mode & S_IWGRP))
            mode |= S_IRGRP | S_IWGRP;
        return ::fchmod(fd, mode & ~mode_t(S_IWOTH)) == 0;
    }
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return false;
    const bool root = ::geteuid() == 0;
    if ((made.st_gid != old->st_gid || (root && made.st_uid != old->st_uid))
        && ::fchown(fd, root ? old->st_uid : uid_t(-1), old->st_gid) != 0)
        return false;
    if (::fchmod(fd, old->st_mode & 0775) != 0)
        return false;
    const QByteArray acl = aclOf(target);
    return acl.isEmpty() || ::fsetxattr(fd, AclName, acl.constData(), size_t(acl.size()), 0) == 0;
}

// Writes every line to `fd`. Throws with the system's reason.
void writeLines(const RankFilePlace &place, int fd, const std::array<QByteArray, ValueCount> &lines)
{
    for (int n = 0; n < ValueCount; ++n) {
        saveStep(place, n + 1);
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

// A file descriptor closed when it goes out of scope.
struct OpenFile
{
    int fd = -1;
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Writes the existing file in place: it keeps its node, and with it its owner, group,
// mode and ACL, but a failure half-way leaves it damaged. Opened without following a
// link or waiting on a FIFO, and checked to be a regular file before it is changed.
void writeInPlace(const RankFilePlace &place, const QByteArray &target, const std::array<QByteArray, ValueCount> &lines)
{
    OpenFile file{::open(target.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0)
        failSaving(place, qt_error_string(errno));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        failSaving(place, qt_error_string(errno));
    if (!S_ISREG(info.st_mode))
        failSaving(place, QStringLiteral("通常のファイルではありません (%1)").arg(nodeKind(info.st_mode)));
    // Written over the old bytes, then cut to size: a full disk shows before the old
    // table is gone.
    qsizetype size = 0;
    for (const QByteArray &line : lines)
        size += line.size();
    writeLines(place, file.fd, lines);
    saveStep(place, ValueCount + 1);
    if (::ftruncate(file.fd, off_t(size)) != 0 || ::fsync(file.fd) != 0)
        failSaving(place, qt_error_string(errno));
}

} // namespace

void WriteRankFile(const RankFilePlace &place, const RankTable &table)
{
    requirePlace(place);
    const std::array<QByteArray, ValueCount> lines = storedLines(table);

    const QString folder = QFileInfo(place.path).absolutePath();
    if (place.makeFolder && !makeFolders(folder))
        failSaving(place, QStringLiteral("'%1' を作れません").arg(QDir::toNativeSeparators(folder)));

    // Only a regular file is replaced or written, after trusted links (a link stays a
    // link and its target is written): a folder, a FIFO or a device stays as it is.
    const ResolvedName target = savedName(place);
    if (target.exists && !S_ISREG(target.node.st_mode))
        failSaving(place, QStringLiteral("通常のファイルではありません (%1)").arg(nodeKind(target.node.st_mode)));
    if (target.exists && ::faccessat(AT_FDCWD, target.path.constData(), W_OK, AT_EACCESS) != 0)
        failSaving(place, QStringLiteral("Existing file %1 is not writable").arg(place.path));
    saveStep(place, 0);

    // The new file replaces the old one only when complete; until then, and after any
    // failure, the old file stays as it was. A table shared by a group may lie in a
    // folder where the player can write the file but make no new one beside it, or
    // have a group, mode or ACL that a new file of the player's cannot take: there
    // the existing file is written in place, which is not atomic.
    QByteArray temporary = target.path + ".XXXXXX";
    OpenFile file{::mkostemp(temporary.data(), O_CLOEXEC)};
    if (file.fd < 0) {
        if (target.exists && (errno == EACCES || errno == EPERM))
            return writeInPlace(place, target.path, lines);
        failSaving(place, qt_error_string(errno));
    }
    bool placed = false;
    const auto removeTemporary = qScopeGuard([&] {
        if (!placed)
            ::unlink(temporary.constData());
    });
    if (!giveKeptAttributes(file.fd, target.path, target.exists ? &target.node : nullptr)) {
        if (target.exists)
            return writeInPlace(place, target.path, lines);
        failSaving(place, qt_error_string(errno));
    }
    writeLines(place, file.fd, lines);
    if (::fsync(file.fd) != 0)
        failSaving(place, qt_error_string(errno));
    saveStep(place, ValueCount + 1);
    if (::rename(temporary.constData(), target.path.constData()) != 0)
        failSaving(place, qt_error_string(errno));
    placed = true;

    // The rename itself reaches the disk only with its folder: until then a power cut
    // could bring the old table back after OK has closed the dialog.
    const QByteArray targetFolder = target.path.left(std::max<qsizetype>(1, target.path.lastIndexOf('/')));
    OpenFile folderFile{::open(targetFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    saveStep(place, ValueCount + 2);
    if (folderFile.fd < 0 || ::fsync(folderFile.fd) != 0)
        failSaving(place, qt_error_string(errno));
}
