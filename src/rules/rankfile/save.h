#pragma once

// The ranking file's save: its lock, and the reading and writing done through it.

#include "rankfile/bytes.h"
#include "rankfile/place.h"
#include "rankfile/walk.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

// A table as a ranking file holds it, with the file's bytes as read.
struct StoredTable
{
    RankTable table;
    QByteArray bytes;
    bool operator==(const StoredTable &) const = default;
};

// The table at `place`, or nothing when no file (a folder does not count) is there,
// or the path holds a link the player may not trust (see walkToFile). Throws AppError
// when the file or a folder on the way cannot be read.
std::optional<StoredTable> ReadRankFile(const RankFilePlace &place);

// The ranking file's lock, the handle of one save: made, it has walked the path once
// (making the folders of a place in the data folder) and holds the lock; reading and
// writing through it go to the folder the walk found, never through the path again.
// Throws AppError when the place has no path, the walk stops (a link that is not
// followed, a folder of another user's in the data folder, one that cannot be made)
// or another copy keeps the lock longer than RankFileLockWait.
//
// The locks are open-file-description locks (F_OFD_SETLK), taken in this order:
// first the write lock on "<table>.lock" beside the table, which every copy that may
// make files there makes (unnamed until it is locked and has its mode, 0660, so
// that every copy that may make the table may open it) or finds there; then, when
// there is a table, a lock on the table itself: a read lock beside the lock file,
// or a write lock, which only a copy that may write it can take, for a copy that can
// make no lock file there (a table a group shares in a folder it may not change).
// So two saving copies always exclude each other. A lock file that is there but
// cannot be had (not a regular file, or one this copy cannot open for writing)
// leaves the table's write lock, or is busy when there is no table yet; one that
// another user put in a folder others may write (sticky 1777) is nobody's and is
// not used. A reader's lock on the table holds up only a copy that
// locks the table for writing, and that one for the wait at most. Each lock is
// checked, once held, to be still on the file under that name, and the lock file
// is removed on release. The locks die with their holder: nothing goes stale.
class RankFileLock
{
public:
    explicit RankFileLock(const RankFilePlace &place);
    ~RankFileLock();
    RankFileLock(const RankFileLock &) = delete;
    RankFileLock &operator=(const RankFileLock &) = delete;

    // The table as the file holds it now, or nothing when there is none. Throws like
    // ReadRankFile.
    std::optional<StoredTable> read() const;

    // Replaces the file with the table. Throws AppError when a value cannot be stored
    // (before the file is touched) or a file step fails before the new table is in
    // place; the previous file is then left as it was. Once it is in place the save
    // has happened: a step after that which fails (syncing the folder) gives back a
    // warning that says so, else the result is empty.
    //
    // The new file takes the old one's group, mode (its read and write bits) and ACL
    // and replaces it whole, synced with its folder; where they cannot be kept, or no
    // new file can be made beside it, the old file is written in place (never one
    // with a second name, nor one that holds something else than a table), and the
    // warning says so the first time. A file that holds something else than a table
    // is kept under "<table>.not-a-table" beside the new one, and the warning says
    // where. A new file is never writable by others, and in a folder with the setgid
    // bit that its group may write it is writable by the group. New files that saves
    // of the player's left behind when stopped are removed under the lock file.
    QString write(const RankTable &table);

    // The file's path, every link followed.
    const QByteArray &resolvedPath() const { return file_.path; }

private:
    void take();

    RankFilePlace place_;
    WalkedFile file_;
    OpenFile lock_;      // the lock file, when held
    OpenFile tableLock_; // the table, when locked
    bool lockFileHeld_ = false;
};

// "'<file>' を保存できません: <reason>": the message of every save that fails.
QString cannotSaveMessage(const RankFilePlace &place, const QString &reason);

// How long a save waits for another copy's lock: short, as the window waits with it.
inline std::chrono::milliseconds RankFileLockWait{1000};
