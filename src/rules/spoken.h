#pragma once

// What a screen reader says of the game, short to listen to: plain lines made
// from the board and the clock text, for the main window to announce.

#include "rules.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QStringView>

// The translations' context of every line that the program speaks.
class Spoken
{
    Q_DECLARE_TR_FUNCTIONS(Spoken)
};

// The board row by row, "Row 1: 5 3 12 1. ... Row 4: 9 15 14 gap."
QString spokenBoard(const Board &board);
// A move from `before` to `after`: the tiles that moved and the way they went,
// "7 left." or "3, 7 and 11 up." The gap is not said: it is where the last
// named tile came from, one cell against the way for each tile named.
QString spokenMove(const Board &before, const Board &after);
// A move by a key, whose way the player knows: the tiles that moved alone, in
// reading order, "7" or "3 7 11".
QString spokenSlid(const Board &before, const Board &after);
// Moves made faster than they can be said, summed up: how many, and where the
// gap is now, "5 moves. Gap at row 2, column 3."
QString spokenMoves(int count, const Board &board);
// Where the gap is, "Gap at row 2, column 3."
QString spokenGap(const Board &board);
// An arrow with no tile in its way: what it would take, and where the gap is,
// "No tile right of the gap. Gap at row 1, column 4."
QString spokenBlocked(Arrow arrow, const Board &board);
// The Top 10 in one line from rank `from` on, runs of places that hold no
// record merged: "Rank 1: Ann, 15.5 seconds. Ranks 2 to 10: free."
QString spokenTable(const RankTable &table, int from = 1);
// One entry of the Top 10: "Rank 2: Ann, 1 minute 5.2.", or "Rank 3: free."
// for a place that holds no record.
QString spokenEntry(const RankTable &table, int rank);
// The finish, told as the Top 10 opens: the time, the rank and how to save,
// "Rank 1 in 15.5 seconds, name then Enter."; a `rank` of 0
// made none.
QString spokenFinish(QStringView clock, int rank);
// A saved entry, told as the Top 10 closes: "Saved: Ann, rank 2."; an empty
// name is stored as "Nothing" and said so.
QString spokenSaved(const QString &name, int rank);
// The information dialog's lines as one text, each line a sentence.
QString spokenLines(const QStringList &lines);
// A clock text as words, "42.5 seconds", "1 minute 5.2".
QString spokenTime(QStringView clock);
// A Top-10 time field's text: a clock text in words, no text as "no time", any
// other text as it stands.
QString spokenFieldTime(const QString &text);
