#pragma once

// A finish in the Top 10: its entry opened from the ranking file, and its save under
// the lock by the merge rule.

#include "rankfile/place.h"
#include "rules.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What the Top-10 dialog shows for a finish, and what its OK saves.
struct FinishEntry
{
    RankFilePlace place;
    QString clockText;   // the finish time as the clock showed it
    int rank = 0;        // the new entry's rank, 1 to 10; 0 when the time makes none
    RankTable table;     // the table shown: the new entry placed with its name empty,
                         // or the table read when the time makes no rank
    std::optional<QByteArray> loaded; // the file's bytes as read; nothing: no file

    // Set by a save that failed: the table it was writing and at which rank, so that a
    // retry recognises its own write when the file holds it after all.
    std::optional<PlacedFinish> attempted;

    bool holdsNewRecord() const { return rank != 0; }
    // The table shown with the typed name in the new entry.
    RankTable tableWithName(const QString &name) const;
};

// The table at `place` as the Top 10 shows it, read through here for a look and for a
// finish alike: the file's, or the defaults when there is no file; with the bytes read.
// Throws AppError when the file cannot be read.
struct ShownTable
{
    RankTable table;
    std::optional<QByteArray> loaded; // nothing: no file
};
ShownTable readShownTable(const RankFilePlace &place);

// Reads the file at `place` and places the finish of `clockText` (H:MM:SS:T) by
// placeNamedFinish: with no file it is the first record among the defaults. Throws
// AppError when the file cannot be read or the search reaches a stored time it
// cannot read.
FinishEntry openFinishEntry(const RankFilePlace &place, const QString &clockText);

// What a save of a finish did: the rank it was saved at, nothing when another copy's
// table left it no rank (then nothing was written); and a warning when it was saved
// but could not be confirmed on the disk.
struct SavedFinish
{
    std::optional<int> rank;
    QString warning;
};

// Saves the entry with the typed name under the ranking file's lock, after reading
// the file again: unchanged since the entry was opened, it takes the table shown;
// changed by another copy meanwhile, the entry is placed again in that table by the
// same rank rule (no file: rank 1 among the defaults), or nothing is written when it
// makes no rank there; holding what a failed save of this entry was writing, it is
// taken as saved. Throws AppError when the save fails.
SavedFinish saveFinish(FinishEntry &entry, const QString &name);
