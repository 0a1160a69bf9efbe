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
// The lock is an open-file-description write lock (F_OFD_SETLK), which only a file
// opened for writing can take: on the table itself when there is one, which every
// copy that may save can open for reading and writing, else on "<table>.lock" beside
// it, which every copy that may make the table can make or open (mode 0660). Whoever
// cannot open them so cannot save there, and never blocks a save; nor does a read
// lock on either, which is no saving copy's, nor a lock file that is neither the
// player's, nor the folder's owner's, nor the group's that shares the folder. Each
// lock is checked, once held, to be still on the file under that name (and, for the
// lock file, that there is still no table), and the lock file is removed on release.
// The lock dies with its holder: nothing goes stale.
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
    // new file can be made beside it, the old file is written in place. A new file is
    // never writable by others, and in a folder with the setgid bit that its group
    // may write it is writable by the group.
    QString write(const RankTable &table);

    // The file's path, every link followed.
    const QByteArray &resolvedPath() const { return file_.path; }

private:
    void take();

    RankFilePlace place_;
    WalkedFile file_;
    OpenFile lock_;
    bool lockFileHeld_ = false;
};

// "'<file>' を保存できません: <reason>": the message of every save that fails.
QString cannotSaveMessage(const RankFilePlace &place, const QString &reason);

// How long a save waits for another copy's lock: short, as the window waits with it.
inline std::chrono::milliseconds RankFileLockWait{1000};
