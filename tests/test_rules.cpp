// The rules of the board and the error report, without a window.

#include "main.h"
#include "platform/application.h"
#include "platform/error.h"
#include "testmain.h"

namespace {
// "1 2 3 4 / 5 6 7 8 / ..." with "_" for the gap.
Board board(const QString &text)
{
    const QStringList cells = QString(text).remove(QLatin1Char('/')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Board b;
    for (int i = 0; i < 16; ++i)
        b[i] = cells.value(i) == QLatin1String("_") ? QString() : cells.value(i);
    return b;
}

const char *Solved = "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 _";
} // namespace

class TestRules : public QObject
{
    Q_OBJECT

private slots:
    void slide_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("after"); // empty: nothing moves

        QTest::newRow("next to the gap") << Solved << 43
                                         << "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 _ 15";
        QTest::newRow("and back") << "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 _ 15" << 44 << Solved;
        QTest::newRow("three along a row") << "1 2 3 _ / 5 6 7 8 / 9 10 11 12 / 13 14 15 4" << 11
                                           << "_ 1 2 3 / 5 6 7 8 / 9 10 11 12 / 13 14 15 4";
        QTest::newRow("three along a row, rightwards") << "_ 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 1" << 14
                                                       << "2 3 4 _ / 5 6 7 8 / 9 10 11 12 / 13 14 15 1";
        QTest::newRow("two down a column") << "1 2 3 4 / 5 6 7 8 / 9 10 11 _ / 13 14 15 12" << 14
                                           << "1 2 3 _ / 5 6 7 4 / 9 10 11 8 / 13 14 15 12";
        QTest::newRow("three up a column") << "_ 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 1" << 41
                                           << "5 2 3 4 / 9 6 7 8 / 13 10 11 12 / _ 14 15 1";
        QTest::newRow("neither row nor column") << Solved << 11 << "";
        QTest::newRow("diagonal to the gap") << Solved << 33 << "";
        QTest::newRow("the gap itself") << Solved << 44 << "";
        QTest::newRow("no such cell: 10") << Solved << 10 << "";
        QTest::newRow("no such cell: 45") << Solved << 45 << "";
        QTest::newRow("no such cell: 50") << Solved << 50 << "";
        QTest::newRow("no such cell: 0") << Solved << 0 << "";
    }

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
        QVERIFY(moved);
        QCOMPARE(*moved, board(after));
    }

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

    void colourValues()
    {
        QCOMPARE(cellColour(CellColour::Lime), QColor(0, 255, 0));
        QCOMPARE(cellColour(CellColour::Yellow), QColor(255, 255, 0));
        QCOMPARE(cellColour(CellColour::Aqua), QColor(0, 255, 255));
        QCOMPARE(cellColour(CellColour::Fuchsia), QColor(255, 0, 255));
        QCOMPARE(cellColour(CellColour::ButtonFace), QApplication::palette().color(QPalette::Button));
    }

    void captionThatIsNoNumberIsAnError()
    {
        try {
            cellLook(QStringLiteral("x7"));
            QFAIL("no error");
        } catch (const AppError &error) {
            QVERIFY2(error.message().contains(QLatin1String("'x7'")), qPrintable(error.message()));
        }
    }

    void errorReportText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");

        QTest::newRow("letter") << "Disk full" << "Disk full.";
        QTest::newRow("full stop") << "Disk full." << "Disk full.";
        QTest::newRow("exclamation sorts before") << "Stop!" << "Stop!";
        QTest::newRow("hyphen sorts before") << "a-" << "a-";
        QTest::newRow("slash sorts after") << "a/" << "a/.";
        QTest::newRow("digit") << "error 5" << "error 5.";
        QTest::newRow("Japanese") << "'x' は時刻ではありません" << "'x' は時刻ではありません.";
        QTest::newRow("empty") << "" << "";
    }

    void errorReportText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(::errorReportText(message), shown);
    }

    void rankFileName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");

        QTest::newRow("folder") << "/opt/tilvaro" << "/opt/tilvaro/tilrnk";
        QTest::newRow("with separator") << "/opt/tilvaro/" << "/opt/tilvaro/tilrnk";
        QTest::newRow("root") << "/" << "/tilrnk";
        QTest::newRow("blanks and Japanese") << "/home/a b/ゲーム" << "/home/a b/ゲーム/tilrnk";
    }

    void rankFileName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QCOMPARE(rankFileNameFor(folder), path);
    }
};

TILVARO_TEST_MAIN(TestRules)
#include "test_rules.moc"
