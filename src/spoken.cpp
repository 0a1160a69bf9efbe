/*
 * Turns the board, the clock text and the Top-10 table into short English sentences, returned as
 * strings and built from the arguments alone. Board lines rest on gapIndex: a move is worked out
 * by comparing where the gap was with where it is now. Times pass through spokenTime, which reads
 * the clock text by position, so spokenFieldTime checks the form of stored text first. The table
 * lines share holdsNoRecord to tell a free place from a result.
 */
#include "spoken.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {
// "7", "7 and 11", "3, 7 and 11".
QString listed(const QStringList &items)
{
    // This also keeps last() below from being called on an empty list.
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}
} // namespace

QString spokenBoard(const Board &board)
{
    QStringList rows;
    for (std::size_t r = 0; r < 4; ++r) {
        QStringList row;
        for (std::size_t c = 0; c < 4; ++c) {
            const QString &caption = board[4 * r + c];
            row << (caption.isEmpty() ? QStringLiteral("gap") : caption);
        }
        rows << QStringLiteral("Row %1: %2.").arg(r + 1).arg(row.join(QLatin1Char(' ')));
    }
    return rows.join(QLatin1Char(' '));
}

QString spokenMove(const Board &before, const Board &after)
{
    const int from = gapIndex(before); // the tiles moved into the old gap
    const int to = gapIndex(after);
    // A board without a gap, or a gap that stayed put, gives an empty string.
    if (from < 0 || to < 0 || from == to)
        return {};
    // Tiles go the opposite way to the gap: from index 3 to index 1 the gap went left within row
    // 1, so the step is 1 and the tiles went right.
    const int step = from / 4 == to / 4 ? 1 : 4;
    QString way;
    if (step == 1)
        way = from > to ? QStringLiteral("right") : QStringLiteral("left");
    else
        way = from > to ? QStringLiteral("down") : QStringLiteral("up");
    // The moved tiles now stand between the new gap and the old one, in reading order.
    QStringList tiles;
    // For a gap that went from 14 to 2 this visits 2, 6, 10 and 14 and skips 2, the new gap.
    for (int i = std::min(from, to); i <= std::max(from, to); i += step)
        if (i != to)
            tiles << after[std::size_t(i)];
    return QStringLiteral("%1 %2.").arg(listed(tiles), way);
}

QString spokenGap(const Board &board)
{
    const int gap = gapIndex(board);
    // Index 6 gives row 2, column 3.
    return gap < 0 ? QString() : QStringLiteral("Gap at row %1, column %2.").arg(gap / 4 + 1).arg(gap % 4 + 1);
}

QString spokenTime(QStringView clock)
{
    // Fixed places in H:MM:SS:T; toInt drops leading zeros, so "0:01:05:2" becomes "1 minute 5.2
    // seconds".
    const int hours = clock.mid(0, 1).toInt();
    const int minutes = clock.mid(2, 2).toInt();
    QString seconds = QStringLiteral("%1.%2 seconds").arg(clock.mid(5, 2).toInt()).arg(clock.mid(8, 1));
    const auto count = [](int n, const char *one, const char *many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    // After an hour the minutes are said even when zero: "1 hour 0 minutes 5.2 seconds".
    if (hours > 0)
        return count(hours, "hour", "hours") + QLatin1Char(' ') + count(minutes, "minute", "minutes") + QLatin1Char(' ')
               + seconds;
    if (minutes > 0)
        return count(minutes, "minute", "minutes") + QLatin1Char(' ') + seconds;
    return seconds;
}

QString spokenFieldTime(const QString &text)
{
    static const QRegularExpression clock(QStringLiteral("^\\d:\\d\\d:\\d\\d:\\d$"));
    if (clock.match(text).hasMatch())
        return spokenTime(text);
    return text.isEmpty() ? QStringLiteral("no time") : text;
}

QString spokenBlocked(Arrow arrow, const Board &board)
{
    // Where the tile that the arrow would slide lies: Left takes the one right of the gap.
    static const char *const sides[] = {"right of", "left of", "below", "above"};
    // The order of sides must match the order of the Arrow enumerators, which index it.
    return QStringLiteral("No tile %1 the gap. ").arg(QLatin1String(sides[int(arrow)])) + spokenGap(board);
}

namespace {
// `rank` must be 1 to 10: rank 3 has its name at index 4 and its time at 5. Both must equal the
// defaults, so a real time under the name "Nothing" still counts as a record.
bool holdsNoRecord(const RankTable &table, int rank)
{
    const RankTable none = defaultRankTable();
    return table[std::size_t(2 * rank - 2)] == none[0] && table[std::size_t(2 * rank - 1)] == none[1];
}
} // namespace

QString spokenTable(const RankTable &table)
{
    QStringList said;
    for (int rank = 1; rank <= 10;) {
        if (!holdsNoRecord(table, rank)) {
            const QString &name = table[std::size_t(2 * rank - 2)];
            // Name and time go in with one arg call, so a "%3" typed in a name is not taken for
            // the time's place.
            said << QStringLiteral("Rank %1: %2, %3.")
                        .arg(rank)
                        .arg(name.isEmpty() ? QStringLiteral("no name") : name,
                             spokenFieldTime(table[std::size_t(2 * rank - 1)]));
            ++rank;
            continue;
        }
        int last = rank;
        // The bound is tested first, so rank 11 is never looked up.
        while (last < 10 && holdsNoRecord(table, last + 1))
            ++last;
        said << (last == rank ? QStringLiteral("Rank %1: free.").arg(rank)
                              : QStringLiteral("Ranks %1 to %2: free.").arg(rank).arg(last));
        // Continues after the whole free run; the loop header itself advances nothing.
        rank = last + 1;
    }
    return said.join(QLatin1Char(' '));
}

QString spokenEntryTime(const RankTable &table, int rank)
{
    return holdsNoRecord(table, rank) ? QString() : spokenFieldTime(table[std::size_t(2 * rank - 1)]) + QLatin1Char('.');
}

QString spokenFinish(QStringView clock, int rank)
{
    // The dialog that opens says that the board is solved; the fewer the pauses,
    // the sooner the player knows.
    if (rank == 0)
        return QStringLiteral("Solved in %1. No rank in the Top 10.").arg(spokenTime(clock));
    const QString made = QStringLiteral("Rank %1 in %2. ").arg(rank).arg(spokenTime(clock));
    if (rank == 1)
        return made + QStringLiteral("Type a name then Shift+Tab to OK.");
    return made + QStringLiteral("Tab to rank %1, type a name, then Tab to OK.").arg(rank);
}

QString spokenLines(const QStringList &lines)
{
    QStringList said;
    // simplified() turns line breaks and repeated spaces inside a line into single spaces.
    for (const QString &line : lines)
        said << line.simplified() + QLatin1Char('.');
    return said.join(QLatin1Char(' '));
}
