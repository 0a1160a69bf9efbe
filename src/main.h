#pragma once

#include "ui_main.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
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
    QList<QObject *> components_;
};

extern TForm1 *Form1;
extern bool SaveRanking;
extern QString RankFileName;
