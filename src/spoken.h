#pragma once

// What a screen reader says of the game, short to listen to: plain lines made
// from the board and the clock text, for the main window to announce.

#include "rules.h"

#include <QString>
#include <QStringView>

// The board row by row, "Row 1: 5 3 12 1. ... Row 4: 9 15 14 gap."
QString spokenBoard(const Board &board);
// A move from `before` to `after`: the tiles that moved and the way they went,
// "7 left." or "3, 7 and 11 up."
QString spokenMove(const Board &before, const Board &after);
// Where the gap is, "Gap at row 2, column 3."
QString spokenGap(const Board &board);
// A clock text as words, "1 minute 5.2 seconds".
QString spokenTime(QStringView clock);
// A Top-10 time field's text: a clock text in words, no text as "no time", any
// other text as it stands.
QString spokenFieldTime(const QString &text);
