#pragma once

#include "ui_main.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class Panel;
class TickTimer;

// ---- Rules of the board --------------------------------------------------

// The board: the captions of P11 to P44 in row-major order; "" is the gap.
using Board = std::array<QString, 16>;

// A click on the cell numbered row * 10 + column. When the gap shares the cell's
// row or column, the clicked tile and those between it and the gap move one cell
// towards the gap and the clicked cell becomes the gap; otherwise nothing moves.
std::optional<Board> slideTowardGap(const Board &board, int cell);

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

QColor cellColour(CellColour colour);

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

// The message shown when the clock reaches ten hours.
QString tenHourLimitText();

// The ranking file's path for an executable in this folder.
QString rankFileNameFor(const QString &executableFolder);

// ---- The main window -------------------------------------------------------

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
    Panel *cellAt(int index) const;

    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Information1Click();
    void NumMove(Panel *sender);
    void ColorSet();
    void Timer1Timer();
    void FinshSearch();

    // The ranking file's scramble: byte k (counted from 1) plus or minus k, modulo 256.
    static QByteArray ScrambleText(const QByteArray &text);
    static QByteArray UnscrambleText(const QByteArray &text);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    Board readBoard() const;
    void writeBoard(const Board &board);
    QList<QObject *> components_;
};

extern TForm1 *Form1;
extern bool SaveRanking;
extern QString RankFileName;
