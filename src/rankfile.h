#pragma once

// The ranking file: the Top-10 table as twenty scrambled lines, name and time of
// ranks 1 to 10, each value ended by CR LF, the names in CP932.

#include "rules.h"

#include "platform/cp932.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// Where the ranking file lives for an executable in this folder. A copy installed
// with its menu entry (<prefix>/bin beside <prefix>/share/applications) cannot
// write its own folder, and a copy run from its build tree would lose its records
// with the tree: both keep the file in the per-user data folder `dataHome`/tilvaro,
// made on the first save. A copy put anywhere else keeps it beside itself.
struct RankFilePlace
{
    QString path;            // the file's full path
    bool makeFolder = false; // a save first makes its folder: so for the per-user data folder
    QString missing;         // why there is no place, when `path` is empty
    // Set only on the place that a held RankFileLock gives: the file it resolved,
    // where reading and writing go while it is held. Messages still name `path`.
    QByteArray lockedFile;
    bool operator==(const RankFilePlace &) const = default;
};

// The per-user data folder, or why there is none.
struct DataFolder
{
    QString path;
    QString missing;
};

// Without a `dataHome` such a copy has no place for the file, and neither has a copy
// whose own folder is unknown: the path is empty, no file is read and a save fails.
RankFilePlace rankFilePlaceFor(const QString &executableFolder, const DataFolder &dataHome);

// The per-user data folder, from the environment's bytes: $XDG_DATA_HOME when that
// is an absolute path (one that begins with "/"; a relative one is ignored), else
// $HOME/.local/share when HOME is one; none when neither is. A path is used byte for
// byte: one that is not UTF-8, which the program cannot name, is refused.
DataFolder userDataFolder(const QByteArray &xdgDataHome, const QByteArray &home);

// A real ranking file is a few hundred bytes. No table is written whose file would
// be larger than this, and a file whose table could not be written back so is no
// ranking file: whatever is read can be saved again.
constexpr qsizetype RankFileSizeLimit = qsizetype(1024) * 1024;

// Fills the table from the file at `place` and returns true; returns false and
// leaves the table as it was when no file (a folder does not count) is there, or
// the name is a link that is not followed (see RankFileLock). Throws AppError when
// the file or its folder cannot be read; the table is then unchanged.
// `bytesRead`, when given, gets the bytes that were read, or nothing for no file.
bool ReadRankFile(const RankFilePlace &place, RankTable &table, std::optional<QByteArray> *bytesRead = nullptr);

// Replaces the file at `place` with the table; an empty name is stored as
// "Nothing". Throws AppError when the place has no path (saying why: `missing`), when
// a value cannot be stored (before the file is touched) or a file step fails; the
// previous file is then left as it was. The new file takes the old one's group, mode
// and ACL and replaces it whole, synced with its folder; where they cannot be kept,
// or no new file can be made beside it, the old file is written in place. A new file
// is never writable by others, and in a folder with the setgid bit that its group
// may write it is writable by the group. Folders that the save makes are the
// player's alone (0700).
void WriteRankFile(const RankFilePlace &place, const RankTable &table);

// The ranking file's lock, for one read-place-write at OK: held from its making to
// its end, so that two copies of the game saving at once each place their entry in
// the table the other wrote.
//
// Its making resolves the place's path once: links are followed only where the player
// may trust them, when the link is the player's own or belongs to the owner of the
// folder that holds it; any other link fails the save, and reading treats it as no
// file. Reading and writing with the lock's place() go to the file it resolved.
//
// The lock is the system's advisory lock (flock) on the file "<real file>.lock"
// beside the file really written, so two copies reaching one table by a link and by
// its own path exclude each other. It dies with its holder and its file is removed
// on release: nothing goes stale. The lock file is opened without following a link
// and without blocking, must be a regular file, and is never read. Where none can be
// made or opened (a folder the player cannot write, a FIFO or another user's file in
// its place) the real file itself is locked when there is one, else nothing is held.
// A lock that another process keeps longer than RankFileLockWait fails the save.
class RankFileLock
{
public:
    explicit RankFileLock(const RankFilePlace &place);
    ~RankFileLock();
    RankFileLock(const RankFileLock &) = delete;
    RankFileLock &operator=(const RankFileLock &) = delete;

    // The place it was made for, with the file it resolved: read and write with this
    // while the lock is held.
    const RankFilePlace &place() const { return place_; }

private:
    RankFilePlace place_;
    int fd_ = -1;
    QByteArray removeOnRelease_;
};

// How long a save waits for another copy's lock; tests shorten it.
inline std::chrono::milliseconds RankFileLockWait{10000};

// The twenty values held in ranking file bytes. Never fails: missing values are
// empty, and bytes that are not CP932 text come back as characters that store them.
RankTable rankValuesFromFileBytes(const QByteArray &bytes);

// The ranking file bytes for a table. Throws AppError for a value that would not
// read back as written: a character CP932 lacks, a scramble that holds a CR or an
// end-of-file byte, or a file longer than RankFileSizeLimit.
QByteArray rankFileBytesFromValues(const RankTable &table);

// Whether rankFileBytesFromValues takes the table.
bool rankTableStorable(const RankTable &table);

// A byte that is not CP932 text stands in the table as this character plus the byte.
constexpr char16_t RankFileByteEscape = Cp932ByteEscape;

// For tests, which run as root and cannot provoke a failing file step: the step
// named here fails with the reason "injected fault". Saving: 0 opening, 1 to 20
// writing value n, 21 putting the new file in place, 22 syncing its folder. Reading:
// 0 opening, 1 reading.
// -1 means no fault.
// `atStep`, when set, runs at each of those steps first, saving or reading, so that
// a test can change the files in between, as another program could.
struct RankFileFault
{
    int saveStep = -1;
    int readStep = -1;
    std::function<void(int step)> atSaveStep;
    std::function<void(int step)> atReadStep;
};
inline RankFileFault InjectedRankFileFault;
