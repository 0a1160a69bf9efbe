// The rules of the game: the board, the deal, the clock text and the Top-10 ranking.

#include "rules.h"

#include "base/convert.h"
#include "base/error.h"

#include <QStringList>

#include <algorithm>

namespace {
// Rows and columns count from 1 and the board is stored row by row, so row 2, column 3 is index 4
// * 1 + 2 = 6. The arguments are not checked; callers pass them through onBoard first or take them
// from loops that stay on the board.
int boardIndex(int row, int column)
{
    return BoardSide * (row - 1) + (column - 1);
}

bool onBoard(int row, int column)
{
    return row >= 1 && row <= BoardSide && column >= 1 && column <= BoardSide;
}

// The tenths digit of a time text; a missing or other character is no time.
int tenthsOf(QStringView digit)
{
    // The size is tested first, so an empty view throws instead of having its first character
    // read.
    if (digit.size() != 1 || digit[0] < QLatin1Char('0') || digit[0] > QLatin1Char('9'))
        throw AppError(notATimeMessage(digit));
    return digit[0].unicode() - '0';
}

// Digits only: no sign, no blanks.
std::optional<int> decimalField(QStringView field, int below)
{
    // Two digits at most keep the value within 99, so the sum below cannot overflow.
    if (field.isEmpty() || field.size() > 2)
        return std::nullopt;
    int value = 0;
    for (QChar c : field) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    // The bound is exclusive: with 60, "59" passes and "60" gives nothing.
    return value < below ? std::optional<int>(value) : std::nullopt;
}
} // namespace

// ---- The board ---------------------------------------------------------------

int cellNumberAt(int index)
{
    return (index / BoardSide + 1) * 10 + index % BoardSide + 1;
}

// A cell number holds the row in its tens and the column in its units: 23 gives index 6, which
// cellNumberAt turns back into 23. A number off the board, such as 20 with its column 0, gives -1.
int boardIndexOf(int cellNumber)
{
    return onBoard(cellNumber / 10, cellNumber % 10) ? boardIndex(cellNumber / 10, cellNumber % 10) : -1;
}

// Moves every tile between the clicked cell and the gap by one place and returns the result as a
// new board. Gives nothing when the cell is off the board, is itself the gap, or has no gap in its
// row or column.
std::optional<Board> slideTowardGap(const Board &board, int cell)
{
    const int row = cell / 10;
    const int column = cell % 10;
    if (!onBoard(row, column))
        return std::nullopt;

    // The gap is looked for in the clicked cell's row from left to right, then
    // in its column from top to bottom.
    std::optional<int> gapRow, gapColumn;
    for (int c = 1; c <= BoardSide && !gapColumn; ++c)
        if (c != column && board[boardIndex(row, c)].isEmpty())
            gapColumn = c;
    for (int r = 1; r <= BoardSide && !gapColumn && !gapRow; ++r)
        if (r != row && board[boardIndex(r, column)].isEmpty())
            gapRow = r;
    if (!gapRow && !gapColumn)
        return std::nullopt;

    // Walk from the gap back to the clicked cell; each cell takes the caption
    // of its neighbour on the clicked cell's side.
    Board next = board;
    // Starting at the gap means each caption is copied before its own cell is overwritten. With
    // the gap in column 1 and a click in column 3, column 1 takes 2's caption, column 2 takes 3's,
    // and column 3 is then cleared.
    if (gapColumn) {
        const int step = *gapColumn < column ? 1 : -1;
        for (int c = *gapColumn; c != column; c += step)
            next[boardIndex(row, c)] = next[boardIndex(row, c + step)];
    } else {
        const int step = *gapRow < row ? 1 : -1;
        for (int r = *gapRow; r != row; r += step)
            next[boardIndex(r, column)] = next[boardIndex(r + step, column)];
    }
    next[boardIndex(row, column)].clear();
    return next;
}

int gapIndex(const Board &board)
{
    const auto gap = std::find_if(board.cbegin(), board.cend(), [](const QString &c) { return c.isEmpty(); });
    return gap == board.cend() ? -1 : int(gap - board.cbegin());
}

// The arrow names the way the tile moves, so the cell lies on the opposite side of the gap: Left
// picks the tile to the gap's right. With the gap at 44, Right gives 43, while Left would need
// column 5 and gives nothing.
std::optional<int> cellForArrow(const Board &board, Arrow arrow)
{
    const int index = gapIndex(board);
    if (index < 0)
        return std::nullopt;
    int row = index / BoardSide + 1;
    int column = index % BoardSide + 1;
    switch (arrow) {
    case Arrow::Left: ++column; break;
    case Arrow::Right: --column; break;
    case Arrow::Up: ++row; break;
    case Arrow::Down: --row; break;
    }
    if (!onBoard(row, column))
        return std::nullopt;
    return row * 10 + column;
}

// Gives the cell at the board's edge behind the next tile, so that sliding it toward the gap moves
// the whole run. With the gap at 44, Right turns 43 into 41, and three tiles move.
std::optional<int> cellForRun(const Board &board, Arrow arrow)
{
    const std::optional<int> next = cellForArrow(board, arrow);
    if (!next)
        return std::nullopt;
    switch (arrow) {
    case Arrow::Left: return *next / 10 * 10 + BoardSide;
    case Arrow::Right: return *next / 10 * 10 + 1;
    case Arrow::Up: return BoardSide * 10 + *next % 10;
    case Arrow::Down: return 10 + *next % 10;
    }
    return next;
}

std::optional<CellLook> cellLook(const QString &caption)
{
    if (caption.isEmpty())
        return CellLook{CellColour::ButtonFace, false};
    const int n = StrToInt(caption);
    if (n < 1 || n > TileCount)
        return std::nullopt;
    // A tile takes the colour of the row it belongs in.
    constexpr std::array<CellColour, BoardSide> rowColours{CellColour::Lime, CellColour::Yellow, CellColour::Aqua,
                                                           CellColour::Fuchsia};
    // The subtraction keeps the last tile of a row in that row: 4 gives (4 - 1) / 4 = 0, and 5
    // gives 1.
    return CellLook{rowColours[std::size_t((n - 1) / BoardSide)], true};
}

// Draws tiles until each position has one not dealt yet, leaving the last cell as the gap. The
// given function must return 0 to TileCount - 1 and in time reach every value, or the inner loop
// does not end.
Board dealTiles(const std::function<int(int)> &random)
{
    Board board;
    const auto tiles = board.begin() + TileCount;
    for (int position = 0; position < TileCount; ++position) {
        for (;;) {
            const QString tile = QString::number(random(TileCount) + 1);
            if (std::find(board.begin(), tiles, tile) == tiles) {
                board[position] = tile;
                break;
            }
        }
    }
    // Since 1 and 2 are neighbouring values, swapping them changes only their own inversion, which
    // turns an odd count even.
    if (!isSolvableOrder(board)) {
        const auto one = std::find(board.begin(), board.end(), QStringLiteral("1"));
        const auto two = std::find(board.begin(), board.end(), QStringLiteral("2"));
        std::iter_swap(one, two);
    }
    return board;
}

bool isSolvableOrder(const Board &board)
{
    // Parity by counting inversions among the fifteen tiles.
    int inversions = 0;
    for (int i = 0; i < TileCount; ++i)
        for (int j = i + 1; j < TileCount; ++j)
            if (board[i].toInt() > board[j].toInt())
                ++inversions;
    // The even count decides only with the gap in the last cell; elsewhere the gap's row would
    // matter too, so such a board gives false.
    return board[TileCount].isEmpty() && inversions % 2 == 0;
}

// The last cell is not looked at: with tiles 1 to 15 in place, only the gap is left for it.
bool isSolvedOrder(const Board &board)
{
    for (int i = 0; i < TileCount; ++i)
        if (board[i] != QString::number(i + 1))
            return false;
    return true;
}

// ---- The clock -----------------------------------------------------------------

std::optional<QString> nextClockText(QStringView clock)
{
    // The fields sit at fixed places in "h:mm:ss:t", so hours have a single digit.
    int hours = StrToInt(clock.mid(0, 1));
    int minutes = StrToInt(clock.mid(2, 2));
    int seconds = StrToInt(clock.mid(5, 2));
    int tenths = StrToInt(clock.mid(8, 1)) + 1;
    // The carries run from the smallest unit up, as each may set off the next: "0:59:59:9" becomes
    // "1:00:00:0", and "9:59:59:9" gives nothing.
    if (tenths == 10) {
        tenths = 0;
        ++seconds;
    }
    if (seconds == 60) {
        seconds = 0;
        ++minutes;
    }
    if (minutes == 60) {
        minutes = 0;
        ++hours;
    }
    if (hours > 9)
        return std::nullopt;
    return QStringLiteral("%1:%2:%3:%4")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(tenths);
}

// Turns "h:m:s" into seconds, with one or two digits a field: "0:01:30" gives 90. A third colon
// ends up in the seconds field and is refused there, so the tenths must be cut off beforehand.
int StrToTime(QStringView text)
{
    const qsizetype first = text.indexOf(QLatin1Char(':'));
    const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char(':'), first + 1);
    if (second >= 0) {
        const auto hours = decimalField(text.left(first), 24);
        const auto minutes = decimalField(text.mid(first + 1, second - first - 1), 60);
        const auto seconds = decimalField(text.mid(second + 1), 60);
        if (hours && minutes && seconds)
            return *hours * 3600 + *minutes * 60 + *seconds;
    }
    throw AppError(notATimeMessage(text));
}

QString notATimeMessage(QStringView text)
{
    return QStringLiteral("'%1' は時刻ではありません").arg(text);
}

// Splits "0:01:23:4" into "0:01:23", which StrToTime can read, and "4", dropping the colon
// between.
FinishTime finishTimeOf(QStringView clock)
{
    return {clock.mid(0, 7).toString(), clock.mid(8, 1).toString()};
}

QString tenHourLimitText()
{
    return QStringList{QStringLiteral("10時間経過しました！"), QString(),
                       QStringLiteral("このソフトは経過時間が"),
                       QStringLiteral("10時間以上には対応していません"), QString(),
                       QStringLiteral("プログラムを終了します")}
        .join(QLatin1Char('\r'));
}

// ---- The Top 10 --------------------------------------------------------------------

RankTable defaultRankTable()
{
    RankTable table;
    // Each rank takes two entries, the name at 2 * rank - 2 and the time at 2 * rank - 1.
    for (int n = 0; n < 20; n += 2) {
        table[n] = FreeName;
        table[n + 1] = FreeTime;
    }
    return table;
}

// The finish must be strictly faster than a stored time to take its rank, so a tie goes below the
// earlier entry. The ranks are searched from the top, which relies on the times being in ascending
// order. A time that cannot be read throws.
std::optional<int> rankForFinish(const RankTable &table, const FinishTime &finish)
{
    const int finishTime = StrToTime(finish.timePart);
    const int finishTenths = tenthsOf(finish.tenthsPart);
    for (int rank = 1; rank <= 10; ++rank) {
        const QString &stored = table[2 * rank - 1];
        const int time = StrToTime(QStringView(stored).left(7));
        if (time > finishTime)
            return rank;
        // Tenths count only when the whole seconds are equal: "0:01:23:4" goes ahead of
        // "0:01:23:5".
        if (time == finishTime && tenthsOf(QStringView(stored).mid(8, 1)) > finishTenths)
            return rank;
    }
    return std::nullopt;
}

RankTable placeFinish(const RankTable &table, int rank, const QString &clockText)
{
    Q_ASSERT(rank >= 1 && rank <= 10);
    RankTable placed = table;
    // Moves the entries from this rank on down by one pair, and the tenth drops out. For rank 3,
    // entries 4 to 17 go to 6 to 19; for rank 10 the loop does not run and the last pair is just
    // replaced.
    for (int n = 19; n >= 2 * rank; --n)
        placed[n] = table[n - 2];
    placed[2 * rank - 2].clear();
    placed[2 * rank - 1] = clockText;
    return placed;
}

std::optional<PlacedFinish> placeNamedFinish(const std::optional<RankTable> &stored, const QString &name,
                                             const QString &clockText)
{
    // Without a stored table there is nothing to compare with, so the finish takes rank 1 of a
    // default table.
    const std::optional<int> rank = stored ? rankForFinish(*stored, finishTimeOf(clockText)) : 1;
    if (!rank)
        return std::nullopt;
    PlacedFinish placed{*rank, placeFinish(stored.value_or(defaultRankTable()), *rank, clockText)};
    // placeFinish left this name empty.
    placed.table[2 * placed.rank - 2] = name;
    return placed;
}
