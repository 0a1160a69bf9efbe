// The lines a screen reader speaks of the game: the board, a move, the gap, a time.

#include "spoken.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {
// "7", "7 and 11", "3, 7 and 11".
QString listed(const QStringList &items)
{
    if (items.size() < 2)
        return items.join(QString());
    QString said = items.first();
    for (qsizetype i = 1; i + 1 < items.size(); ++i)
        said = Spoken::tr("%1, %2").arg(said, items[i]);
    return Spoken::tr("%1 and %2").arg(said, items.last());
}
} // namespace

QString spokenBoard(const Board &board)
{
    QStringList rows;
    for (std::size_t r = 0; r < BoardSide; ++r) {
        QStringList row;
        for (std::size_t c = 0; c < BoardSide; ++c) {
            const QString &caption = board[BoardSide * r + c];
            row << (caption.isEmpty() ? Spoken::tr("gap") : caption);
        }
        rows << Spoken::tr("Row %1: %2.").arg(r + 1).arg(row.join(QLatin1Char(' ')));
    }
    return rows.join(QLatin1Char(' '));
}

namespace {
// The tiles that a slide from `before` to `after` moved, in reading order: they
// now stand between the new gap and the old one. Empty when nothing moved.
QStringList slidTiles(const Board &before, const Board &after, int *step = nullptr)
{
    const int from = gapIndex(before); // the tiles moved into the old gap
    const int to = gapIndex(after);
    if (from < 0 || to < 0 || from == to)
        return {};
    const int across = from / BoardSide == to / BoardSide ? 1 : BoardSide;
    if (step)
        *step = across;
    QStringList tiles;
    for (int i = std::min(from, to); i <= std::max(from, to); i += across)
        if (i != to)
            tiles << after[std::size_t(i)];
    return tiles;
}
} // namespace

QString spokenMove(const Board &before, const Board &after)
{
    int step = 0;
    const QStringList tiles = slidTiles(before, after, &step);
    if (tiles.isEmpty())
        return {};
    const QString moved = listed(tiles);
    const bool towardStart = gapIndex(before) > gapIndex(after);
    if (step == 1)
        return towardStart ? Spoken::tr("%1 right.").arg(moved) : Spoken::tr("%1 left.").arg(moved);
    return towardStart ? Spoken::tr("%1 down.").arg(moved) : Spoken::tr("%1 up.").arg(moved);
}

QString spokenSlid(const Board &before, const Board &after)
{
    const QStringList tiles = slidTiles(before, after);
    QString said = tiles.value(0);
    for (qsizetype i = 1; i < tiles.size(); ++i)
        said = Spoken::tr("%1 %2", "tiles that one key slid, one after the other").arg(said, tiles[i]);
    return said;
}

QString spokenMoves(int count, const Board &board)
{
    return Spoken::tr("%1 moves. %2", "more than one").arg(count).arg(spokenGap(board));
}

QString spokenGap(const Board &board)
{
    const int gap = gapIndex(board);
    return gap < 0 ? QString() : Spoken::tr("Gap at row %1, column %2.").arg(gap / BoardSide + 1).arg(gap % BoardSide + 1);
}

QString spokenTime(QStringView clock)
{
    const int hours = clock.mid(0, 1).toInt();
    const int minutes = clock.mid(2, 2).toInt();
    const int seconds = clock.mid(5, 2).toInt();
    const QStringView tenth = clock.mid(8, 1);
    if (hours == 0 && minutes == 0)
        return Spoken::tr("%1.%2 seconds").arg(seconds).arg(tenth);
    // After the minutes the seconds go without their unit, as a race's times are
    // said: "1 minute 5.2".
    const QString afterMinutes = Spoken::tr("%1.%2", "the seconds after the minutes").arg(seconds).arg(tenth);
    QString inMinutes = minutes == 1 ? Spoken::tr("1 minute %1").arg(afterMinutes)
                                     : Spoken::tr("%1 minutes %2").arg(minutes).arg(afterMinutes);
    if (hours > 0)
        return hours == 1 ? Spoken::tr("1 hour %1").arg(inMinutes)
                          : Spoken::tr("%1 hours %2").arg(hours).arg(inMinutes);
    return inMinutes;
}

QString spokenFieldTime(const QString &text)
{
    static const QRegularExpression clock(QStringLiteral("^\\d:\\d\\d:\\d\\d:\\d$"));
    if (clock.match(text).hasMatch())
        return spokenTime(text);
    return text.isEmpty() ? Spoken::tr("no time") : text;
}

QString spokenBlocked(Arrow arrow, const Board &board)
{
    // Where the tile that the arrow would slide lies: Left takes the one right of the gap.
    static const char *const sides[] = {QT_TRANSLATE_NOOP("Spoken", "No tile right of the gap. %1"),
                                        QT_TRANSLATE_NOOP("Spoken", "No tile left of the gap. %1"),
                                        QT_TRANSLATE_NOOP("Spoken", "No tile below the gap. %1"),
                                        QT_TRANSLATE_NOOP("Spoken", "No tile above the gap. %1")};
    return Spoken::tr(sides[int(arrow)]).arg(spokenGap(board));
}

namespace {
bool holdsNoRecord(const RankTable &table, int rank)
{
    const RankTable none = defaultRankTable();
    return table[std::size_t(2 * rank - 2)] == none[0] && table[std::size_t(2 * rank - 1)] == none[1];
}
} // namespace

QString spokenEntry(const RankTable &table, int rank)
{
    if (holdsNoRecord(table, rank))
        return Spoken::tr("Rank %1: free.").arg(rank);
    const QString &name = table[std::size_t(2 * rank - 2)];
    return Spoken::tr("Rank %1: %2, %3.")
        .arg(rank)
        .arg(name.isEmpty() ? Spoken::tr("no name") : name, spokenFieldTime(table[std::size_t(2 * rank - 1)]));
}

QString spokenTable(const RankTable &table, int from)
{
    QStringList said;
    for (int rank = from; rank <= 10;) {
        // A free place and the free places after it are told as one.
        int last = rank;
        if (holdsNoRecord(table, rank))
            while (last < 10 && holdsNoRecord(table, last + 1))
                ++last;
        said << (last == rank ? spokenEntry(table, rank) : Spoken::tr("Ranks %1 to %2: free.").arg(rank).arg(last));
        rank = last + 1;
    }
    return said.join(QLatin1Char(' '));
}

QString spokenFinish(QStringView clock, int rank)
{
    // The dialog that opens says that the board is solved; the fewer the pauses,
    // the sooner the player knows.
    if (rank == 0)
        return Spoken::tr("Solved in %1. No rank in the Top 10.").arg(spokenTime(clock));
    if (rank == 1)
        return Spoken::tr("Rank 1 in %1, name then Enter.").arg(spokenTime(clock));
    return Spoken::tr("Rank %1 in %2, Tab to it, name then Enter.").arg(rank).arg(spokenTime(clock));
}

QString spokenLines(const QStringList &lines)
{
    QStringList said;
    for (const QString &line : lines)
        said << Spoken::tr("%1.", "a sentence").arg(line.simplified());
    return said.join(QLatin1Char(' '));
}

QString spokenSaved(const QString &name, int rank)
{
    return Spoken::tr("Saved: %1, rank %2.").arg(name.isEmpty() ? QString(FreeName) : name).arg(rank);
}
