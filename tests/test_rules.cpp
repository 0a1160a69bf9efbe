// The rules of the game and the lines a screen reader is told, on Qt Core alone:
// this program links no widget library (test_rules_needs_no_widgets checks it).

#include "rules.h"
#include "spoken.h"
#include "base/error.h"
#include "boardtext.h"

#include <QTest>

#include <random>

namespace {
// Rows are written top to bottom with " / " between them and "_" for the gap, which becomes an
// empty caption on the board. It stays a plain string so that one constant serves both as a
// QString column value in the data tables and as an argument to board().
const char *Solved = "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 _";
} // namespace

// Qt Test runs each private slot as a test. A slot with a partner named with _data runs once per
// row of that partner's table and reads the row with QFETCH; the others run once. The class has no
// fields, so a test builds whatever it needs and can run alone or in another order. The column
// names and types in a _data slot must match the QFETCH lines of its partner exactly: a mismatch
// shows up when the test runs, not when it compiles.
class TestRules : public QObject
{
    Q_OBJECT

private slots:
    // Cells are given as ten times the row plus the column, both counted from 1: 43 is row 4,
    // column 3. The rows cover single tiles and whole runs in all four directions, then cells that
    // must leave the board alone.
    void slide_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("after"); // empty: nothing moves

        QTest::newRow("next to the gap") << Solved << 43
                                         << "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 _ 15";
        QTest::newRow("and back") << "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 _ 15" << 44 << Solved;
        // The click is on the far end of the run. The gap is at 14, so clicking 11 pushes 1, 2 and
        // 3 one place right and leaves the gap at 11, the clicked cell.
        QTest::newRow("three along a row") << "1 2 3 _ / 5 6 7 8 / 9 10 11 12 / 13 14 15 4" << 11
                                           << "_ 1 2 3 / 5 6 7 8 / 9 10 11 12 / 13 14 15 4";
        QTest::newRow("three along a row, rightwards") << "_ 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 1" << 14
                                                       << "2 3 4 _ / 5 6 7 8 / 9 10 11 12 / 13 14 15 1";
        // Tile 12 lies beyond the gap, seen from the click, and must stay where it is: 4 and 8
        // alone move down.
        QTest::newRow("two down a column") << "1 2 3 4 / 5 6 7 8 / 9 10 11 _ / 13 14 15 12" << 14
                                           << "1 2 3 _ / 5 6 7 4 / 9 10 11 8 / 13 14 15 12";
        QTest::newRow("three up a column") << "_ 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 1" << 41
                                           << "5 2 3 4 / 9 6 7 8 / 13 10 11 12 / _ 14 15 1";
        QTest::newRow("neither row nor column") << Solved << 11 << "";
        QTest::newRow("diagonal to the gap") << Solved << 33 << "";
        QTest::newRow("the gap itself") << Solved << 44 << "";
        // These numbers end in a column digit of 0 or 5. Turned into an index without a range
        // check, 10 would give -1 and 45 would give 16, both outside the sixteen cells.
        QTest::newRow("no such cell: 10") << Solved << 10 << "";
        QTest::newRow("no such cell: 45") << Solved << 45 << "";
        QTest::newRow("no such cell: 50") << Solved << 50 << "";
        // Row 5 lies below the board, though the gap stands in its column.
        QTest::newRow("no such row: 51") << "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / _ 13 14 15" << 51 << "";
        QTest::newRow("no such cell: 0") << Solved << 0 << "";
    }

    // An empty "after" stands for a refused slide, which is an empty optional and not an unchanged
    // board. That case returns early because the checks below read the moved board.
    void slide()
    {
        QFETCH(QString, before);
        QFETCH(int, cell);
        QFETCH(QString, after);

        const std::optional<Board> moved = slideTowardGap(board(before), cell);
        if (after.isEmpty()) {
            QVERIFY(!moved);
            return;
        }
        // A failed QVERIFY leaves the function, so the next line dereferences the optional only
        // when it holds a board.
        QVERIFY(moved);
        QCOMPARE(*moved, board(after));
    }

    // An arrow names the way the tile travels, not the gap: Left takes the tile to the right of
    // the gap. Each row gives two answers, the neighbour for a plain arrow and the tile at the
    // board's edge for a whole run.
    void arrows_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("arrow");
        QTest::addColumn<int>("cell"); // 0: nothing moves
        QTest::addColumn<int>("run");  // with Ctrl: the last tile to the edge

        // The gap is at 22, off centre, so the two answers differ for Left (23 and 24) and Up (32
        // and 42) but coincide for Right (21) and Down (12), where a single tile lies before the
        // edge.
        const char *middle = "1 2 3 4 / 5 _ 7 8 / 9 10 11 12 / 13 14 15 6";
        QTest::newRow("left takes the tile right of the gap") << middle << int(Arrow::Left) << 23 << 24;
        QTest::newRow("right takes the tile left of it") << middle << int(Arrow::Right) << 21 << 21;
        QTest::newRow("up takes the tile below") << middle << int(Arrow::Up) << 32 << 42;
        QTest::newRow("down takes the tile above") << middle << int(Arrow::Down) << 12 << 12;
        QTest::newRow("left at the right edge") << Solved << int(Arrow::Left) << 0 << 0;
        QTest::newRow("up at the bottom edge") << Solved << int(Arrow::Up) << 0 << 0;
        QTest::newRow("right at the bottom right") << Solved << int(Arrow::Right) << 43 << 41;
        QTest::newRow("down at the bottom right") << Solved << int(Arrow::Down) << 34 << 14;
        const char *corner = "_ 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 1";
        QTest::newRow("right at the left edge") << corner << int(Arrow::Right) << 0 << 0;
        QTest::newRow("down at the top edge") << corner << int(Arrow::Down) << 0 << 0;
        QTest::newRow("left at the top left") << corner << int(Arrow::Left) << 12 << 14;
        QTest::newRow("up at the top left") << corner << int(Arrow::Up) << 21 << 41;
        QTest::newRow("no gap") << "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 16" << int(Arrow::Down) << 0 << 0;
        // The gaps are at 22 and 44. Up from 22 finds 32, with 42 at the edge; had the search
        // settled on 44, nothing would lie below it and both answers would be 0.
        QTest::newRow("two gaps: the first counts") << "1 2 3 4 / 5 _ 7 8 / 9 10 11 12 / 13 14 15 _"
                                                    << int(Arrow::Up) << 32 << 42;
    }

    // The cell found is one a click would slide: the same move; with Ctrl, the
    // click on the edge's tile that slides the whole run.
    void arrows()
    {
        QFETCH(QString, before);
        QFETCH(int, arrow);
        QFETCH(int, cell);
        QFETCH(int, run);

        // The run is checked first because the part below returns early when no tile can move, and
        // the run must be tested in that case too.
        const std::optional<int> ran = cellForRun(board(before), Arrow(arrow));
        // Wrapping the number in std::optional gives both arms of the conditional a common type,
        // the same one as "ran", which QCOMPARE needs.
        QCOMPARE(ran, run ? std::optional<int>(run) : std::nullopt);
        const std::optional<int> found = cellForArrow(board(before), Arrow(arrow));
        if (cell == 0) {
            QVERIFY(!found);
            return;
        }
        QCOMPARE(found, std::optional<int>(cell));
        const std::optional<Board> moved = slideTowardGap(board(before), cell);
        QVERIFY(moved);
        // After a slide the gap stands where the moved tile was. The index is four per full row
        // above plus the column, counted from 0: cell 23 gives 4 * 1 + 3 - 1 = 6.
        QVERIFY((*moved)[std::size_t(4 * (cell / 10 - 1) + cell % 10 - 1)].isEmpty());
    }

    // A cell's number is its name's row and column; off the board there is no index.
    void cellNumbersAndIndexes()
    {
        // The list holds one number per index in reading order, so it must have CellCount entries.
        // The loop checks both directions, which makes the two functions inverses of each other
        // over the whole board.
        const QList<int> numbers = {11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 33, 34, 41, 42, 43, 44};
        for (int index = 0; index < CellCount; ++index) {
            QCOMPARE(cellNumberAt(index), numbers[index]);
            QCOMPARE(boardIndexOf(numbers[index]), index);
        }
        // Bad columns matter as much as bad rows. By arithmetic alone 15 would land on index 4,
        // which is cell 21, and 20 on index 3, which is cell 14; both must give -1 instead.
        for (int off : {0, 10, 15, 20, 45, 51, 99})
            QCOMPARE(boardIndexOf(off), -1);
    }

    // The rows sit on the edges of the colour bands: 1 to 4, 5 to 8, 9 to 12 and 13 to 15. The gap
    // has a look of its own, the button's face and hidden, which is different from having no look.
    void colours_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<int>("colour");
        QTest::addColumn<bool>("visible");

        QTest::newRow("gap") << "" << true << int(CellColour::ButtonFace) << false;
        QTest::newRow("1") << "1" << true << int(CellColour::Lime) << true;
        QTest::newRow("4") << "4" << true << int(CellColour::Lime) << true;
        QTest::newRow("5") << "5" << true << int(CellColour::Yellow) << true;
        QTest::newRow("8") << "8" << true << int(CellColour::Yellow) << true;
        QTest::newRow("9") << "9" << true << int(CellColour::Aqua) << true;
        QTest::newRow("12") << "12" << true << int(CellColour::Aqua) << true;
        QTest::newRow("13") << "13" << true << int(CellColour::Fuchsia) << true;
        QTest::newRow("15") << "15" << true << int(CellColour::Fuchsia) << true;
        // For a number outside 1 to 15 the result is an empty optional, so the colour and
        // visibility in these three rows are fillers that are not compared.
        QTest::newRow("0 keeps its look") << "0" << false << 0 << false;
        QTest::newRow("16 keeps its look") << "16" << false << 0 << false;
        QTest::newRow("-3 keeps its look") << "-3" << false << 0 << false;
    }

    void colours()
    {
        QFETCH(QString, caption);
        QFETCH(bool, changes);
        QFETCH(int, colour);
        QFETCH(bool, visible);

        const std::optional<CellLook> look = cellLook(caption);
        QCOMPARE(bool(look), changes);
        if (look)
            QCOMPARE(*look, (CellLook{CellColour(colour), visible}));
    }

    // Text that is no number throws, whereas a number out of range, such as 16 or -3, merely
    // yields no look. The message must quote the caption so that the faulty cell can be
    // recognised.
    void captionThatIsNoNumberIsAnError()
    {
        try {
            cellLook(QStringLiteral("x7"));
            // Reached only if cellLook returned normally. Without this line a missing exception
            // would let the test pass.
            QFAIL("no error");
        } catch (const AppError &error) {
            QVERIFY2(error.message().contains(QLatin1String("'x7'")), qPrintable(error.message()));
        }
    }

    // The clock reads hours, minutes, seconds and tenths, separated by colons. Each row but two
    // forces one more carry: 0:00:59:9 has to roll tenths and seconds over together to reach
    // 0:01:00:0.
    void clockTick_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after"); // empty: the ten-hour limit

        QTest::newRow("tenth") << "0:00:00:0" << "0:00:00:1";
        QTest::newRow("second") << "0:00:00:9" << "0:00:01:0";
        QTest::newRow("ten seconds") << "0:00:09:9" << "0:00:10:0";
        QTest::newRow("minute") << "0:00:59:9" << "0:01:00:0";
        QTest::newRow("ten minutes") << "0:09:59:9" << "0:10:00:0";
        QTest::newRow("hour") << "0:59:59:9" << "1:00:00:0";
        QTest::newRow("mid-hour") << "3:27:45:6" << "3:27:45:7";
        QTest::newRow("last shown") << "9:59:59:8" << "9:59:59:9";
        // One tenth after 9:59:59:9 would need a second hour digit, so the function returns no
        // text instead of wrapping round to zero.
        QTest::newRow("ten hours") << "9:59:59:9" << "";
    }

    void clockTick()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        const std::optional<QString> next = nextClockText(before);
        if (after.isEmpty()) {
            QVERIFY(!next);
            return;
        }
        QVERIFY(next);
        QCOMPARE(*next, after);
    }

    // The finish is split at its last colon: 0:01:23:4 becomes 0:01:23 and 4. Both parts stay
    // text, and the rank search compares them one after the other.
    void finishTime_data()
    {
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("timePart");
        QTest::addColumn<QString>("tenthsPart");
        QTest::newRow("zero") << "0:00:00:0" << "0:00:00" << "0";
        QTest::newRow("typical") << "0:01:23:4" << "0:01:23" << "4";
        QTest::newRow("last") << "9:59:59:9" << "9:59:59" << "9";
    }

    void finishTime()
    {
        QFETCH(QString, clock);
        QFETCH(QString, timePart);
        QFETCH(QString, tenthsPart);
        QCOMPARE(finishTimeOf(clock), (FinishTime{timePart, tenthsPart}));
    }

    // The order is judged on the first fifteen captions, compared as text. That is why a stray "x"
    // in the last cell still counts as solved while "01" in the first does not.
    void solvedOrder_data()
    {
        QTest::addColumn<QString>("board");
        QTest::addColumn<bool>("solved");
        QTest::newRow("solved") << Solved << true;
        QTest::newRow("P44 is not read") << "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 x" << true;
        QTest::newRow("15 and the gap swapped") << "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 _ 15" << false;
        QTest::newRow("two tiles swapped") << "2 1 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 _" << false;
        QTest::newRow("text, not number") << "01 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 _" << false;
    }

    void solvedOrder()
    {
        // This local variable hides the function of the same name, hence the leading :: in the
        // call below.
        QFETCH(QString, board);
        QFETCH(bool, solved);
        QCOMPARE(isSolvedOrder(::board(board)), solved);
    }

    // Scripted draws show the rejection: a number already dealt is drawn again.
    void dealDrawsUntilANewNumber()
    {
        // A draw counts from 0, so 4 deals tile 5. The second and third 4, the second 0 and the
        // second 2 are rejected: fifteen accepted draws and four rejected make 19 calls. The final
        // 1 is a spare, so that a dealer drawing once too often fails on the count instead of
        // running past the list.
        const QList<int> draws = {4, 4, 4, 0, 0, 1, 2, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 1};
        qsizetype next = 0;
        int calls = 0;
        const Board dealt = dealTiles([&](int n) {
            ++calls;
            // On failure QCOMPARE leaves its function with a plain return, which would not compile
            // in a lambda that returns int. The inner lambda returns nothing and gives it a place
            // to do so; the draw then goes on with the failure recorded.
            [&] { QCOMPARE(n, 15); }();
            return draws.at(next++);
        });
        QCOMPARE(calls, 19);
        QCOMPARE(dealt, board("5 1 2 3 / 4 6 7 8 / 9 10 11 12 / 13 14 15 _"));
    }

    // An order that sliding cannot solve is mended by swapping tiles 1 and 2.
    void dealMendsAnUnsolvableOrder()
    {
        // This deals 2 1 3 and so on: one pair out of order, an odd number, which sliding cannot
        // mend. Swapping tiles 1 and 2 gives the solved board.
        const QList<int> draws = {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        qsizetype next = 0;
        const Board dealt = dealTiles([&](int) { return draws.at(next++); });
        QCOMPARE(dealt, board(Solved));

        // Here 15 and 14 come first, with 14 + 13 = 27 pairs out of order, again odd. Tiles 1 and
        // 2 lie in the third and fourth places, so the row shows that the swap goes by tile number
        // and not by the first two positions.
        const QList<int> odd = {14, 13, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        // The new lambda reads the same counter, which the first deal has left at 15.
        next = 0;
        QCOMPARE(dealTiles([&](int) { return odd.at(next++); }),
                 board("15 14 2 1 / 3 4 5 6 / 7 8 9 10 / 11 12 13 _"));
    }

    // Many deals: every board holds each tile once and is solvable, and every
    // tile lands on every position about equally often.
    void dealsAreSolvableAndEvenlySpread()
    {
        // The seed is fixed so that a failure can be repeated. The standard settles the
        // generator's numbers but not how the distribution uses them, so another standard library
        // may deal other boards.
        std::mt19937 generator(20261215);
        // The distribution includes both ends, so n - 1 is the upper one: the dealer expects a
        // number from 0 to n - 1.
        const auto random = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(generator); };
        // The limit of 260 further down is worked out from this number, so changing one means
        // working out the other again. A multiple of 15 keeps the expected count whole.
        constexpr int Deals = 30000;
        std::array<std::array<int, 15>, 15> counts{}; // [tile - 1][position]
        int unsolvable = 0;
        for (int d = 0; d < Deals; ++d) {
            const Board dealt = dealTiles(random);
            QStringList tiles(dealt.begin(), dealt.begin() + 15);
            // Sorting is by text, which puts "10" before "2"; the expected list is written in that
            // same order.
            tiles.sort();
            QCOMPARE(tiles, (QStringList{"1", "10", "11", "12", "13", "14", "15", "2", "3", "4", "5", "6", "7", "8", "9"}));
            QVERIFY(dealt[15].isEmpty());
            // Unsolvable boards are counted rather than failed at once, so the comparison after
            // the loop reports how many there were.
            if (!isSolvableOrder(dealt))
                ++unsolvable;
            // The comparison with the full list of tiles has already passed, so each caption is a
            // number from 1 to 15 and the first index stays within 0 to 14.
            for (int p = 0; p < 15; ++p)
                ++counts[dealt[p].toInt() - 1][p];
        }
        QCOMPARE(unsolvable, 0);
        // Expected 2000 per cell, standard deviation about 43: allow six of them.
        double chiSquare = 0;
        for (int t = 0; t < 15; ++t)
            for (int p = 0; p < 15; ++p) {
                // This catches one cell that is far off. The sum below catches many small leanings
                // that each stay under the limit: a cell off by 100 passes here but adds 100 * 100
                // / 2000 = 5 to the sum.
                QVERIFY2(qAbs(counts[t][p] - Deals / 15) < 260,
                         qPrintable(QStringLiteral("tile %1 at %2: %3").arg(t + 1).arg(p + 1).arg(counts[t][p])));
                const double off = counts[t][p] - Deals / 15.0;
                chiSquare += off * off / (Deals / 15.0);
            }
        // Over the 225 cells, of which 196 are free once each row and column sums to
        // the number of deals: a fair deal stays below 280 but once in a thousand
        // tables; one that favours some places for some tiles goes far over.
        QVERIFY2(chiSquare < 280, qPrintable(QStringLiteral("chi-square %1").arg(chiSquare)));
    }

    // With the gap in the last cell, an order can be solved exactly when the number of pairs out
    // of order is even. Swapping 14 and 15 gives 1, the three-cycle 2 3 1 gives 2, and the full
    // reversal gives 15 * 14 / 2 = 105. All rows keep the gap last.
    void solvability_data()
    {
        QTest::addColumn<QString>("board");
        QTest::addColumn<bool>("solvable");
        QTest::newRow("solved") << Solved << true;
        QTest::newRow("14 and 15 swapped") << "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 15 14 _" << false;
        QTest::newRow("three-cycle") << "2 3 1 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 _" << true;
        QTest::newRow("reversed") << "15 14 13 12 / 11 10 9 8 / 7 6 5 4 / 3 2 1 _" << false;
    }

    void solvability()
    {
        QFETCH(QString, board);
        QFETCH(bool, solvable);
        QCOMPARE(isSolvableOrder(::board(board)), solvable);
    }

    // The result is seconds since midnight: 1:2:3 is 3600 + 120 + 3 = 3723. Exactly three fields
    // of one or two digits are accepted, within the ranges of a day, and blanks or signs are
    // refused rather than skipped.
    void timeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("seconds"); // -1: not a time

        QTest::newRow("zero") << "0:00:00" << 0;
        QTest::newRow("the clock's last") << "9:59:59" << 35999;
        QTest::newRow("two-digit hours") << "23:59:59" << 86399;
        QTest::newRow("single digits") << "1:2:3" << 3723;
        QTest::newRow("hours of a day only") << "24:00:00" << -1;
        QTest::newRow("sixty minutes") << "0:60:00" << -1;
        QTest::newRow("sixty seconds") << "0:00:60" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("Nothing") << "Nothing" << -1;
        QTest::newRow("a blank before") << " 0:00:00" << -1;
        QTest::newRow("a sign") << "-0:00:00" << -1;
        QTest::newRow("hours and minutes only") << "0:01" << -1;
        QTest::newRow("a field missing") << "0::00" << -1;
        QTest::newRow("three-digit minutes") << "0:001:00" << -1;
        QTest::newRow("three-digit seconds") << "0:00:001" << -1;
    }

    void timeText()
    {
        QFETCH(QString, text);
        QFETCH(int, seconds);
        // Since 0 is a valid time, -1 marks the rows that must throw. The return keeps valid rows
        // out of the part that expects an exception.
        if (seconds >= 0) {
            QCOMPARE(StrToTime(text), seconds);
            return;
        }
        try {
            StrToTime(text);
            QFAIL("read as a time");
        } catch (const AppError &error) {
            // The whole message is compared, so the refused text must appear in it unchanged,
            // blanks and signs included.
            QCOMPARE(error.message(), QStringLiteral("'%1' は時刻ではありません").arg(text));
        }
    }

    // The rank a finish earns: before the first stored time that is strictly slower.
    void rankSearch_data()
    {
        QTest::addColumn<QStringList>("times"); // ranks 1 to 10; missing ones are "9:59:59:9"
        QTest::addColumn<QString>("finish");
        QTest::addColumn<int>("rank");      // 0: no rank
        QTest::addColumn<bool>("fails");    // the search reaches a time it cannot read
        QTest::addColumn<QString>("error"); // that time's text, when it fails

        const QStringList minutes{"0:01:00:0", "0:02:00:0", "0:03:00:0", "0:04:00:0", "0:05:00:0",
                                  "0:06:00:0", "0:07:00:0", "0:08:00:0", "0:09:00:0", "0:10:00:0"};
        // In a table of defaults every time is 9:59:59:9. A finish one tenth quicker beats the
        // first of them and takes rank 1; an equal one beats none and gets no rank.
        QTest::newRow("defaults: any time below the last") << QStringList() << "9:59:59:8" << 1 << false << "";
        QTest::newRow("defaults: the last itself") << QStringList() << "9:59:59:9" << 0 << false << "";
        QTest::newRow("middle") << minutes << "0:04:30:0" << 5 << false << "";
        QTest::newRow("tenth") << minutes << "0:09:59:9" << 10 << false << "";
        QTest::newRow("equal to all ten") << QStringList(10, "0:01:00:5") << "0:01:00:5" << 0 << false << "";
        QTest::newRow("tenths decide between equal H:MM:SS: faster")
            << QStringList{"0:01:00:5"} << "0:01:00:3" << 1 << false << "";
        // A tie does not displace the older record. The search passes rank 1 and stops at rank 2,
        // where the default time is slower.
        QTest::newRow("tenths decide between equal H:MM:SS: equal")
            << QStringList{"0:01:00:5"} << "0:01:00:5" << 2 << false << "";
        QTest::newRow("tenths decide between equal H:MM:SS: slower")
            << QStringList{"0:01:00:5"} << "0:01:00:7" << 2 << false << "";
        // The main part decides first: 0:01:00 beats 0:01:01 although its 9 tenths exceed the
        // stored 0. Comparing tenths on their own would lose the rank.
        QTest::newRow("tenths only between equal H:MM:SS")
            << QStringList{"0:01:01:0"} << "0:01:00:9" << 1 << false << "";
        // The eighth character is skipped and anything after the ninth is ignored. The first entry
        // reads as 2 tenths, quicker than 3, and the second as 4 tenths, slower, so the finish
        // takes rank 2.
        QTest::newRow("longer text: characters 1 to 7 and 9 only")
            << QStringList{"0:01:00:2xyz", "0:01:00x4"} << "0:01:00:3" << 2 << false << "";
        // The search goes down from rank 1 and stops at the first slower time, here rank 2, so the
        // unreadable entries below it raise no error.
        QTest::newRow("damaged below the stop is not read")
            << QStringList{"0:01:00:0", "0:02:00:0", "Nothing", ""} << "0:01:30:0" << 2 << false << "";
        QTest::newRow("damaged time reached")
            << QStringList{"0:01:00:0", "Nothing"} << "0:01:30:0" << 0 << true << "Nothing";
        QTest::newRow("empty time reached") << QStringList{""} << "0:00:10:0" << 0 << true << "";
        // With equal main parts the tenths have to be read, and the error quotes only that one
        // character, not the whole stored time.
        QTest::newRow("tenths not a digit where they decide")
            << QStringList{"0:00:10:x"} << "0:00:10:0" << 0 << true << "x";
        QTest::newRow("tenths missing where they decide")
            << QStringList{"0:00:10"} << "0:00:10:0" << 0 << true << "";
        QTest::newRow("tenths not a digit where they do not")
            << QStringList{"0:00:10:x"} << "0:00:09:0" << 1 << false << "";
        // The stored text is cut to "12:00:0", which still reads as twelve o'clock, so a finish of
        // one hour ranks before it.
        QTest::newRow("first seven characters cut") << QStringList{"12:00:00:0"} << "1:00:00:0" << 1 << false << "";
    }

    void rankSearch()
    {
        QFETCH(QStringList, times);
        QFETCH(QString, finish);
        QFETCH(int, rank);
        QFETCH(bool, fails);
        QFETCH(QString, error);

        // Starting from the defaults fills the ranks a row leaves out. Names and times alternate
        // in the table: rank k has its name at 2k - 2 and its time at 2k - 1.
        RankTable table = defaultRankTable();
        for (int k = 1; k <= times.size(); ++k)
            table[2 * k - 1] = times[k - 1];
        try {
            const std::optional<int> found = rankForFinish(table, finishTimeOf(finish));
            // Guards the rows that expect an error: if the search returns normally there, the test
            // must fail rather than go on to compare a rank.
            QVERIFY2(!fails, "no error");
            QCOMPARE(found.value_or(0), rank);
        } catch (const AppError &e) {
            QVERIFY2(fails, qPrintable(e.message()));
            QCOMPARE(e.message(), QStringLiteral("'%1' は時刻ではありません").arg(error));
        }
    }

    // The new entry comes in with an empty name, the entries from that rank on move down by one,
    // and the last record, j with 10, drops out so that twenty fields remain.
    void placement_data()
    {
        QTest::addColumn<int>("rank");
        QTest::addColumn<QString>("after"); // the twenty fields, "|" between them

        QTest::newRow("rank 1") << 1 << "|0:00:30:0|a|1|b|2|c|3|d|4|e|5|f|6|g|7|h|8|i|9";
        QTest::newRow("rank 4") << 4 << "a|1|b|2|c|3||0:00:30:0|d|4|e|5|f|6|g|7|h|8|i|9";
        QTest::newRow("rank 10") << 10 << "a|1|b|2|c|3|d|4|e|5|f|6|g|7|h|8|i|9||0:00:30:0";
    }

    void placement()
    {
        QFETCH(int, rank);
        QFETCH(QString, after);
        const QStringList before = QString("a|1|b|2|c|3|d|4|e|5|f|6|g|7|h|8|i|9|j|10").split(QLatin1Char('|'));
        RankTable table;
        for (int n = 0; n < 20; ++n)
            table[n] = before[n];
        const RankTable placed = placeFinish(table, rank, QStringLiteral("0:00:30:0"));
        QCOMPARE(QStringList(placed.begin(), placed.end()).join(QLatin1Char('|')), after);
    }

    // The column "line" holds both sentences, the move and the gap's new place. The last column is
    // the short form for a move made by key, with the tile numbers alone and no commas or "and".
    void movesAreToldInOneLine_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("byKey");
        const QString middle = QStringLiteral("1 2 3 4 / 5 _ 7 8 / 9 6 10 12 / 13 14 11 15");
        QTest::newRow("left") << middle << 23 << "7 left. Gap at row 2, column 3." << "7";
        QTest::newRow("right") << middle << 21 << "5 right. Gap at row 2, column 1." << "5";
        QTest::newRow("up") << middle << 32 << "6 up. Gap at row 3, column 2." << "6";
        QTest::newRow("down") << middle << 12 << "2 down. Gap at row 1, column 2." << "2";
        QTest::newRow("two up") << middle << 42 << "6 and 14 up. Gap at row 4, column 2." << "6 14";
        QTest::newRow("three right") << "1 2 3 _ / 5 6 7 4 / 9 10 11 8 / 13 14 15 12" << 11
                                     << "1, 2 and 3 right. Gap at row 1, column 1." << "1 2 3";
        QTest::newRow("three down") << "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 _" << 14
                                    << "4, 8 and 12 down. Gap at row 1, column 4." << "4 8 12";
    }

    // The tiles that moved, in reading order, and their way: the move's line. The
    // gap's new place is told apart, on request.
    void movesAreToldInOneLine()
    {
        QFETCH(QString, before);
        QFETCH(int, cell);
        QFETCH(QString, line);
        const Board from = board(before);
        const std::optional<Board> to = slideTowardGap(from, cell);
        QVERIFY(to);
        // The text up to the first full stop is the move, and section() drops that stop, so it is
        // put back. From "7 left. Gap at row 2, column 3." this expects "7 left."
        QCOMPARE(spokenMove(from, *to), line.section(QLatin1Char('.'), 0, 0) + QLatin1Char('.'));
        // By a key the way is known: the tiles alone.
        QFETCH(QString, byKey);
        QCOMPARE(spokenSlid(from, *to), byKey);
        QCOMPARE(spokenMove(from, *to) + QLatin1Char(' ') + spokenGap(*to), line);
    }

    // An arrow with nothing in its way tells the gap's place with it.
    void blockedArrowsTellTheGap_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("arrow");
        QTest::addColumn<QString>("line");
        QTest::newRow("left at the right edge") << "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 _" << int(Arrow::Left)
                                                << "No tile right of the gap. Gap at row 4, column 4.";
        QTest::newRow("down at the top") << "1 2 3 _ / 5 6 7 4 / 9 10 11 8 / 13 14 15 12" << int(Arrow::Down)
                                         << "No tile above the gap. Gap at row 1, column 4.";
        QTest::newRow("right at the left edge") << "_ 2 3 4 / 1 6 7 8 / 9 10 11 12 / 5 13 14 15" << int(Arrow::Right)
                                                << "No tile left of the gap. Gap at row 1, column 1.";
        QTest::newRow("up at the bottom") << "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 _ 14 15" << int(Arrow::Up)
                                          << "No tile below the gap. Gap at row 4, column 2.";
    }

    // First makes sure that the arrow really is blocked on this board, then compares the line. The
    // side named is the one the tile would have come from: Left speaks of the right.
    void blockedArrowsTellTheGap()
    {
        QFETCH(QString, before);
        QFETCH(int, arrow);
        QFETCH(QString, line);
        QVERIFY(!cellForArrow(board(before), Arrow(arrow)));
        QCOMPARE(spokenBlocked(Arrow(arrow), board(before)), line);
    }

    // The Top 10 in one line: each record with its rank once, the free places merged.
    void theTableIsToldInOneLine_data()
    {
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("afterFirst"); // from rank 2 on
        // The leading bar lets free places be appended to a record. A table that starts with a
        // free place has to drop the first bar, hence mid(1), or it would split into 21 fields.
        const QString free = QStringLiteral("|Nothing|9:59:59:9");
        QTest::newRow("no record") << free.repeated(10).mid(1) << "Ranks 1 to 10: free." << "Ranks 2 to 10: free.";
        QTest::newRow("one record") << "Ann|0:00:15:5" + free.repeated(9)
                                    << "Rank 1: Ann, 15.5 seconds. Ranks 2 to 10: free." << "Ranks 2 to 10: free.";
        // Rank 10 has the default time but a name of its own, so it is told as a record and not
        // merged with the free places.
        QTest::newRow("a free place between") << "Ann|0:00:15:5" + free + "|Bob|0:01:00:0" + free.repeated(6)
                                                     + "|Cy|9:59:59:9"
                                              << "Rank 1: Ann, 15.5 seconds. Rank 2: free. Rank 3: Bob, 1 minute "
                                                 "0.0. Ranks 4 to 9: free. Rank 10: Cy, 9 hours 59 minutes 59.9."
                                              << "Rank 2: free. Rank 3: Bob, 1 minute 0.0. Ranks 4 to 9: free. "
                                                 "Rank 10: Cy, 9 hours 59 minutes 59.9.";
        QString odd = QStringLiteral("Rank 1: no name, no time.");
        for (int rank = 2; rank <= 10; ++rank)
            odd += QStringLiteral(" Rank %1: x, 0:00:0.").arg(rank);
        // The first bar separates two empty fields, and nine pairs follow, which makes twenty. The
        // sentence for rank 1 has six words, so section() from the sixth blank on leaves the text
        // from rank 2. A time that is not in the clock's form is told as it stands.
        QTest::newRow("empty and odd values") << "|" + QStringLiteral("|x|0:00:0").repeated(9) << odd
                                              << odd.section(QLatin1Char(' '), 6);
    }

    void theTableIsToldInOneLine()
    {
        QFETCH(QString, values);
        QFETCH(QString, line);
        const QStringList parts = values.split(QLatin1Char('|'));
        // Empty fields are kept by split(), so they count too. The check must come before the
        // copy, which reads twenty parts.
        QCOMPARE(parts.size(), 20);
        RankTable table;
        for (int n = 0; n < 20; ++n)
            table[n] = parts[n];
        QCOMPARE(spokenTable(table), line);
        // The second argument is the rank to start from. QTEST fetches the expected text from the
        // named column itself, so no QFETCH is needed for it.
        QTEST(spokenTable(table, 2), "afterFirst");
    }

    // The finish: the time, the rank, and the keys that save it.
    void finishesSayHowToSave_data()
    {
        // Rank 0 means that no rank was earned. Only the line for rank 1 leaves out the Tab step.
        QTest::addColumn<QString>("clock");
        QTest::addColumn<int>("rank");
        QTest::addColumn<QString>("line");
        QTest::newRow("rank 1") << "0:00:15:5" << 1 << "Rank 1 in 15.5 seconds, name then Enter.";
        QTest::newRow("rank 4") << "0:02:00:0" << 4
                                << "Rank 4 in 2 minutes 0.0, Tab to it, name then Enter.";
        QTest::newRow("no rank") << "1:00:00:0" << 0 << "Solved in 1 hour 0 minutes 0.0. No rank in the Top 10.";
    }

    void finishesSayHowToSave()
    {
        QFETCH(QString, clock);
        QFETCH(int, rank);
        QFETCH(QString, line);
        QCOMPARE(spokenFinish(clock, rank), line);
    }

    void linesAreToldAsSentences()
    {
        // Each line gets a full stop, a run of blanks shrinks to one, and an empty line is kept as
        // a lone full stop.
        QCOMPARE(spokenLines({QStringLiteral("Tilvaro"), QStringLiteral("Email   a@b.org"), QString()}),
                 QStringLiteral("Tilvaro. Email a@b.org. ."));
    }

    // Below one minute the word "seconds" is spoken; from a minute on it is left out. Leading
    // zeros go, 1 takes the singular, and once there are hours the minutes are told even when they
    // are 0.
    void timesAreToldInWords_data()
    {
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("words");
        QTest::newRow("zero") << "0:00:00:0" << "0.0 seconds";
        QTest::newRow("seconds") << "0:00:42:5" << "42.5 seconds";
        QTest::newRow("a minute") << "0:01:05:2" << "1 minute 5.2";
        QTest::newRow("minutes") << "0:12:00:0" << "12 minutes 0.0";
        QTest::newRow("an hour") << "1:00:03:4" << "1 hour 0 minutes 3.4";
        QTest::newRow("the last") << "9:59:59:9" << "9 hours 59 minutes 59.9";
    }

    void timesAreToldInWords()
    {
        QFETCH(QString, clock);
        QFETCH(QString, words);
        QCOMPARE(spokenTime(clock), words);
    }
};

// Starts a QCoreApplication without any GUI, in keeping with a program that links no widgets. The
// .moc include after it is needed because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_GUILESS_MAIN(TestRules)
#include "test_rules.moc"
