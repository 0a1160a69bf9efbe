#pragma once

// The main window: the board, the clock and the four commands.

#include "rankfile.h"
#include "rules.h"
#include "ui_main.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class Announcer;
class Panel;
class TickTimer;

// The colour a cell of this look is painted in.
QColor cellColour(CellColour colour);

// What a screen reader says of the game, short to listen to.
// The board row by row, "Row 1: 5 3 12 1. ... Row 4: 9 15 14 gap."
QString spokenBoard(const Board &board);
// A move from `before` to `after`: the tiles that moved and the way they went,
// "7 left." or "3, 7 and 11 up."
QString spokenMove(const Board &before, const Board &after);
// Where the gap is, "Gap at row 2, column 3."
QString spokenGap(const Board &board);
// A clock text as words, "1 minute 5.2 seconds".
QString spokenTime(QStringView clock);

class TForm1 : public QWidget, public Ui::TForm1
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    TickTimer *Timer1;

    // The window's components in the order of their creation; the board's
    // cells stand at indexes 8 to 23 in row-major order.
    const QList<QObject *> &Components() const { return components_; }
    // The cell at component index 8 to 23.
    Panel *cellAt(int index) const { return cells_.at(index - 8); }

    // Where Start takes the seed of the deal's generator: the time of day.
    // Tests replace it.
    std::function<std::uint32_t()> seedSource;

    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Information1Click();
    void NumMove(Panel *sender);
    void ColorSet();
    void Timer1Timer();
    void FinshSearch();
    // An arrow key: slides the tile beside the gap in the arrow's direction,
    // as a click on it would.
    void ArrowKey(Qt::Key key);
    // The keys T and B: a screen reader says the time, or the whole board.
    void TellTime();
    void TellBoard();

    // Where the game speaks to a screen reader.
    const Announcer &announcer() const { return *announcer_; }

    // The ranking file's scramble: byte k (counted from 1) plus or minus k, modulo 256.
    static QByteArray ScrambleText(const QByteArray &text) { return scrambleText(text); }
    static QByteArray UnscrambleText(const QByteArray &text) { return unscrambleText(text); }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Board readBoard() const;
    void writeBoard(const Board &board);
    void placeFinishTime(const FinishTime &finish, const QString &solved);
    void openMenuByKey();

    QList<QObject *> components_;
    std::array<Panel *, 16> cells_{};
    Announcer *announcer_;
    // The line of the move being made; the finish tells it with the time.
    QString moveLine_;
};

extern TForm1 *Form1;
extern bool SaveRanking;
// RankFileName, the ranking file's path, is declared with the file in rankfile.h.
