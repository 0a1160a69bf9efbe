#pragma once

// The rules of the game as plain functions over plain values: the board, the
// deal, the clock text and the Top-10 ranking.
// Nothing here knows of windows; the handlers read the captions, call these and
// write the captions back.

#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>

// ---- The board ---------------------------------------------------------------

// The board's side: so many rows and columns, one cell fewer tiles.
inline constexpr int BoardSide = 4;
inline constexpr int CellCount = BoardSide * BoardSide;
inline constexpr int TileCount = CellCount - 1;

// The board: the captions of P11 to P44 in row-major order; "" is the gap.
using Board = std::array<QString, CellCount>;

// A cell's number, row * 10 + column as in its name (P23 is 23), from its index in
// the board, and back; an index of -1 for a number off the board.
int cellNumberAt(int index);
int boardIndexOf(int cellNumber);

// A click on the cell numbered row * 10 + column. When the gap shares the cell's
// row or column, the clicked tile and those between it and the gap move one cell
// towards the gap and the clicked cell becomes the gap; otherwise nothing moves.
std::optional<Board> slideTowardGap(const Board &board, int cell);

// Where the gap is: its index in the board, the first in reading order; -1 for none.
int gapIndex(const Board &board);

// The four arrow keys: each slides the tile beside the gap into it, in the
// arrow's direction.
enum class Arrow { Left, Right, Up, Down };

// The cell, numbered as for a click, whose tile the arrow slides into the gap:
// Left takes the tile right of the gap, Right the one left of it, Up the one
// below, Down the one above. Nothing when no tile lies there or the board has
// no gap; with more than one gap, the first in reading order counts.
std::optional<int> cellForArrow(const Board &board, Arrow arrow);
// The cell whose click slides the whole run in the arrow's direction: every tile
// from the gap to the board's edge. Left takes the last tile of the gap's row,
// Up the bottom one of its column. Nothing where cellForArrow finds nothing.
std::optional<int> cellForRun(const Board &board, Arrow arrow);

enum class CellColour { Lime, Yellow, Aqua, Fuchsia, ButtonFace };

struct CellLook
{
    CellColour colour;
    bool visible;
    bool operator==(const CellLook &) const = default;
};

// How a cell with this caption looks; nothing for a number outside 1 to 15,
// whose cell keeps its look. Throws AppError when the caption is not a number.
std::optional<CellLook> cellLook(const QString &caption);

// A deal: the tiles "1" to "15" in P11 to P43, each position taking the first
// drawn number that no earlier position holds; `random(n)` draws uniformly from
// 0 to n - 1. Half of all orders cannot be solved by sliding; such an order is
// mended by swapping the places of tiles "1" and "2", so that every solvable
// order is equally likely and no other is dealt.
Board dealTiles(const std::function<int(int)> &random);

// Whether sliding can bring this board, gap in P44, into the solved order:
// exactly when the tiles form an even permutation of it.
bool isSolvableOrder(const Board &board);

// Whether P11 to P43 read "1" to "15", compared as text; P44 is not read.
bool isSolvedOrder(const Board &board);

// ---- The clock -----------------------------------------------------------------

// The clock text one tenth of a second later, H:MM:SS:T; nothing when that
// would reach ten hours.
std::optional<QString> nextClockText(QStringView clock);

// The finish time cut from the clock text: H:MM:SS and the tenths digit.
struct FinishTime
{
    QString timePart;
    QString tenthsPart;
    bool operator==(const FinishTime &) const = default;
};
FinishTime finishTimeOf(QStringView clock);

// A time of the form H:MM:SS (decimal hours below 24, minutes and seconds below 60)
// to its duration in seconds; throws AppError with notATimeMessage otherwise.
int StrToTime(QStringView text);

// "'<text>' は時刻ではありません": the message for a text that does not read as a time.
QString notATimeMessage(QStringView text);

// The message shown when the clock reaches ten hours.
QString tenHourLimitText();

// ---- The Top 10 --------------------------------------------------------------------

// The Top-10 table as the dialog's twenty fields show it: name of rank 1, time of
// rank 1, name of rank 2, ..., time of rank 10. Field n is index n - 1.
using RankTable = std::array<QString, 20>;

// What a rank that holds no result shows: the name "Nothing", which an empty name is
// also stored as, and the clock's last time.
inline constexpr QLatin1String FreeName("Nothing");
inline constexpr QLatin1String FreeTime("9:59:59:9");

// The ten default entries: FreeName and FreeTime.
RankTable defaultRankTable();

// The rank, 1 to 10, that a finish earns: the rank of the first stored entry that
// is strictly slower, by H:MM:SS first and the tenths digit only between equal
// H:MM:SS; nothing when no entry is slower. Entries below the rank found are never
// read. Throws AppError ("'%s' は時刻ではありません") when the search reaches a
// time it cannot read.
std::optional<int> rankForFinish(const RankTable &table, const FinishTime &finish);

// The table with a new entry at `rank`: its name empty, its time the clock text;
// the entries from that rank down move one rank lower, and the tenth is dropped.
RankTable placeFinish(const RankTable &table, int rank, const QString &clockText);

// A finish placed in the Top 10: its rank, 1 to 10, and the table with its entry.
struct PlacedFinish
{
    int rank;
    RankTable table;
    bool operator==(const PlacedFinish &) const = default;
};

// A finish's entry, the typed name and the clock text, placed in the table read from
// the ranking file: `stored` nothing means no file, where it takes rank 1 among the
// defaults; else rankForFinish decides. Nothing when its time makes no rank there.
// The one home of the rank of a finish: whoever shows or saves one takes it from here.
// Throws AppError like rankForFinish for a stored time the search cannot read.
std::optional<PlacedFinish> placeNamedFinish(const std::optional<RankTable> &stored, const QString &name,
                                             const QString &clockText);
