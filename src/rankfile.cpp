#include "rankfile.h"

#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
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

// The stored line of a value: scrambled, then CR LF. Throws AppError when reading
// would not give the value back.
QByteArray storedLine(const QString &value)
{
    const Cp932Encoded encoded = cp932FromText(value);
    if (encoded.badIndex >= 0) {
        const qsizetype i = encoded.badIndex;
        const bool pair = value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate();
        throw AppError(QStringLiteral("'%1' には記録できない文字 '%2' があります")
                           .arg(shownInMessage(value), value.mid(i, pair ? 2 : 1)));
    }
    const QByteArray scrambled = scrambleText(encoded.bytes);
    // Reading ends a value at a CR and the file at byte 26; the scramble makes them
    // only at later positions, so the player's remedy is a shorter name.
    if (scrambled.contains(CR) || scrambled.contains(EndOfFile))
        throw AppError(QStringLiteral("'%1' は長すぎて記録できません").arg(shownInMessage(value)));
    return scrambled + "\r\n";
}

std::array<QByteArray, ValueCount> storedLines(const RankTable &table)
{
    std::array<QByteArray, ValueCount> lines;
    qsizetype size = 0;
    for (int n = 0; n < ValueCount; ++n) {
        const bool emptyName = n % 2 == 0 && table[n].isEmpty();
        lines[n] = storedLine(emptyName ? QStringLiteral("Nothing") : table[n]);
        size += lines[n].size();
    }
    // Reading would take a longer file for none.
    if (size > RankFileSizeLimit) {
        const auto longest = std::max_element(table.cbegin(), table.cend(),
                                              [](const QString &a, const QString &b) { return a.size() < b.size(); });
        throw AppError(QStringLiteral("'%1' は長すぎて記録できません").arg(shownInMessage(*longest)));
    }
    return lines;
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

// ---- Where the file lives -----------------------------------------------------

QString RankFileName;
bool MakeRankFolder = false;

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
} // namespace

RankFilePlace rankFilePlaceFor(const QString &executableFolder, const QString &dataHome)
{
    const bool installed = QFileInfo::exists(
        executableFolder + QStringLiteral("/../share/applications/org.example.Tilvaro.desktop"));
    if (!installed && !inBuildTree(executableFolder))
        return {rankFileNameFor(executableFolder), false};
    if (dataHome.isEmpty())
        return {};
    return {rankFileNameFor(dataHome + QStringLiteral("/tilvaro")), true};
}

QString userDataFolder(const QString &xdgDataHome, const QString &home)
{
    if (QDir::isAbsolutePath(xdgDataHome))
        return xdgDataHome;
    if (QDir::isAbsolutePath(home))
        return home + QStringLiteral("/.local/share");
    return {};
}

// ---- Reading and writing ---------------------------------------------------

namespace {

const QString InjectedReason = QStringLiteral("injected fault");

[[noreturn]] void failReading(const QString &reason)
{
    throw AppError(QStringLiteral("'%1' を読み込めません: %2").arg(QDir::toNativeSeparators(RankFileName), reason));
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
void requirePlace()
{
    if (RankFileName.isEmpty())
        throw AppError(QStringLiteral("Top 10 を保存する場所がありません: XDG_DATA_HOME も HOME も絶対パスではありません"));
}

[[noreturn]] void failSaving(const QString &reason)
{
    throw AppError(QStringLiteral("'%1' を保存できません: %2").arg(QDir::toNativeSeparators(RankFileName), reason));
}

} // namespace

bool ReadRankFile(RankTable &table, std::optional<QByteArray> *bytesRead)
{
    if (bytesRead)
        bytesRead->reset();
    // Only a regular file counts, after links: a folder, a FIFO or a device under the
    // name is no file. It is opened without waiting and checked again once open, so
    // that a node put there in between cannot hold the reading up.
    const QByteArray path = QFile::encodeName(RankFileName);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (InjectedRankFileFault.readStep == 0)
        failReading(InjectedReason);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        failReading(qt_error_string(errno));
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        failReading(file.errorString());
    }

    // Reading stops after the twentieth line or at byte 26: the rest is never used. A
    // file that needs more than RankFileSizeLimit bytes for that is no ranking file:
    // no more than one byte over the limit is ever read.
    QByteArray bytes;
    qsizetype lines = 0;
    while (lines < ValueCount) {
        if (bytes.size() > RankFileSizeLimit)
            return false;
        if (InjectedRankFileFault.readStep == 1)
            failReading(InjectedReason);
        const QByteArray chunk = file.read(std::min<qint64>(qint64(64) * 1024, RankFileSizeLimit + 1 - bytes.size()));
        if (file.error() != QFileDevice::NoError)
            failReading(file.errorString());
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        if (chunk.contains(EndOfFile))
            break;
        lines += chunk.count(CR);
    }
    file.close();

    table = rankValuesFromFileBytes(bytes);
    if (bytesRead)
        *bytesRead = bytes;
    return true;
}

RankFileLock::RankFileLock()
{
    requirePlace();
    // The lock lives in the file's folder, which a save makes first where it may.
    if (MakeRankFolder)
        QDir().mkpath(QFileInfo(RankFileName).absolutePath());
    lock_ = std::make_unique<QLockFile>(RankFileName + QStringLiteral(".lock"));
    if (lock_->tryLock(RankFileLockWait))
        return;
    if (lock_->error() == QLockFile::LockFailedError)
        failSaving(QStringLiteral("ほかの Tilvaro が保存しています"));
    lock_.reset(); // no lock file can be made here: the save goes on without one
}

RankFileLock::~RankFileLock() = default;

void WriteRankFile(const RankTable &table)
{
    requirePlace();
    const std::array<QByteArray, ValueCount> lines = storedLines(table);

    // The new file replaces the old one only when complete; until then, and after any
    // failure, the old file stays as it was. Unbuffered, a full disk shows at its step.
    const QString folder = QFileInfo(RankFileName).absolutePath();
    if (MakeRankFolder && !QDir().mkpath(folder))
        failSaving(QStringLiteral("'%1' を作れません").arg(QDir::toNativeSeparators(folder)));

    // Only a regular file is replaced or written, after links (a link stays a link and
    // its target is written): a folder, a FIFO or a device under the name stays as it is.
    struct stat info {};
    if (::stat(QFile::encodeName(RankFileName).constData(), &info) == 0 && !S_ISREG(info.st_mode))
        failSaving(QStringLiteral("通常のファイルではありません (%1)").arg(nodeKind(info.st_mode)));

    QSaveFile file(RankFileName);
    // A table shared by a group may lie in a folder where the player can write the
    // file but make no new one beside it: there the existing file is written in
    // place, which is not atomic (a failure half-way leaves it cut short).
    // Everywhere else the save stays atomic. A read-only file is refused either way.
    file.setDirectWriteFallback(true);
    if (InjectedRankFileFault.saveStep == 0)
        failSaving(InjectedReason);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        failSaving(file.errorString());
    for (int n = 0; n < ValueCount; ++n) {
        if (InjectedRankFileFault.saveStep == n + 1)
            failSaving(InjectedReason);
        errno = 0;
        if (file.write(lines[n]) != lines[n].size()) {
            // A short write (a full disk, a size limit) leaves no error in the file
            // object; the system's reason is in errno.
            failSaving(errno != 0 ? qt_error_string(errno) : file.errorString());
        }
    }
    // An injected failure of the last step goes through the same check as a real one.
    const bool injected = InjectedRankFileFault.saveStep == ValueCount + 1;
    if (injected)
        file.cancelWriting();
    if (!file.commit())
        failSaving(injected ? InjectedReason : file.errorString());
}
