#include "main.h"

#include "platform/application.h"
#include "platform/convert.h"
#include "platform/error.h"
#include "platform/form.h"
#include "platform/panel.h"
#include "platform/ticktimer.h"

#include <QContextMenuEvent>
#include <QDir>

TForm1 *Form1 = nullptr;
bool SaveRanking = false;
QString RankFileName;

namespace {
constexpr int FirstCell = 8;
constexpr int LastCell = 23;

int boardIndex(int row, int column)
{
    return 4 * (row - 1) + (column - 1);
}
} // namespace

// ---- Rules of the board --------------------------------------------------

std::optional<Board> slideTowardGap(const Board &board, int cell)
{
    const int row = cell / 10;
    const int column = cell % 10;
    if (row < 1 || row > 4 || column < 1 || column > 4)
        return std::nullopt;

    // The gap is looked for in the clicked cell's row from left to right, then
    // in its column from top to bottom.
    std::optional<int> gapRow, gapColumn;
    for (int c = 1; c <= 4 && !gapColumn; ++c)
        if (c != column && board[boardIndex(row, c)].isEmpty())
            gapColumn = c;
    for (int r = 1; r <= 4 && !gapColumn && !gapRow; ++r)
        if (r != row && board[boardIndex(r, column)].isEmpty())
            gapRow = r;
    if (!gapRow && !gapColumn)
        return std::nullopt;

    // Walk from the gap back to the clicked cell; each cell takes the caption
    // of its neighbour on the clicked cell's side.
    Board next = board;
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

std::optional<CellLook> cellLook(const QString &caption)
{
    if (caption.isEmpty())
        return CellLook{CellColour::ButtonFace, false};
    const int n = StrToInt(caption);
    if (n >= 1 && n <= 4)
        return CellLook{CellColour::Lime, true};
    if (n >= 5 && n <= 8)
        return CellLook{CellColour::Yellow, true};
    if (n >= 9 && n <= 12)
        return CellLook{CellColour::Aqua, true};
    if (n >= 13 && n <= 15)
        return CellLook{CellColour::Fuchsia, true};
    return std::nullopt;
}

QColor cellColour(CellColour colour)
{
    switch (colour) {
    case CellColour::Lime: return QColor(0, 255, 0);
    case CellColour::Yellow: return QColor(255, 255, 0);
    case CellColour::Aqua: return QColor(0, 255, 255);
    case CellColour::Fuchsia: return QColor(255, 0, 255);
    case CellColour::ButtonFace: break;
    }
    return QApplication::palette().color(QPalette::Button);
}

QString rankFileNameFor(const QString &executableFolder)
{
    QString folder = QDir::toNativeSeparators(executableFolder);
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder + QStringLiteral("tilrnk");
}

QByteArray TForm1::ScrambleText(const QByteArray &text)
{
    QByteArray out = text;
    for (qsizetype k = 0; k < out.size(); ++k)
        out[k] = char(quint8(out[k]) + quint8(k + 1));
    return out;
}

QByteArray TForm1::UnscrambleText(const QByteArray &text)
{
    QByteArray out = text;
    for (qsizetype k = 0; k < out.size(); ++k)
        out[k] = char(quint8(out[k]) - quint8(k + 1));
    return out;
}

// ---- The main window -------------------------------------------------------

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    setLayoutFontsInPixels(this);
    setFixedSize(size());
    PopupMenu1->setFont(font()); // a popup is a window of its own and inherits no font
    // The substitute font's digits are wider than the layout's: the clock text
    // must still fit between "Time" and the buttons.
    condenseToFit(Label2);
    PanelTop->setBackgroundRole(QPalette::ToolTipBase);
    PanelBottom->setBackgroundRole(QPalette::ToolTipBase);
    PanelBottom->setForegroundRole(QPalette::ToolTipText);
    Timer1 = new TickTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    components_ = {PanelTop, Label1, Label2, Button1, Button2, Button3, Button4, PanelBottom,
                   P11, P12, P13, P14, P21, P22, P23, P24,
                   P31, P32, P33, P34, P41, P42, P43, P44,
                   Timer1, PopupMenu1, N1, N101, Information1, N2, Exit1};

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(N1, &QAction::triggered, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Exit1, &QAction::triggered, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(N101, &QAction::triggered, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Information1Click);
    connect(Information1, &QAction::triggered, this, &TForm1::Information1Click);
    for (int i = FirstCell; i <= LastCell; ++i) {
        Panel *cell = cellAt(i);
        connect(cell, &Panel::clicked, this, [this, cell] { NumMove(cell); });
    }
    connect(Timer1, &TickTimer::timeout, this, &TForm1::Timer1Timer);

    ColorSet();
    Button1->setFocus();
    FormCreate();
}

TForm1::~TForm1() = default;

Panel *TForm1::cellAt(int index) const
{
    return qobject_cast<Panel *>(components_.value(index));
}

Board TForm1::readBoard() const
{
    Board board;
    for (int i = FirstCell; i <= LastCell; ++i)
        board[i - FirstCell] = cellAt(i)->text();
    return board;
}

void TForm1::FormCreate()
{
    RankFileName = rankFileNameFor(QCoreApplication::applicationDirPath());
}

void TForm1::Button1Click()
{
}

void TForm1::Button2Click()
{
    Application::terminate();
}

void TForm1::Button3Click()
{
}

void TForm1::Information1Click()
{
}

void TForm1::NumMove(Panel *sender)
{
    const int cell = StrToInt(sender->objectName().mid(1, 2));
    const std::optional<Board> next = slideTowardGap(readBoard(), cell);
    if (!next)
        return;
    for (int i = FirstCell; i <= LastCell; ++i)
        cellAt(i)->setText((*next)[i - FirstCell]);
    ColorSet();
    FinshSearch();
}

void TForm1::ColorSet()
{
    for (int i = FirstCell; i <= LastCell; ++i) {
        Panel *cell = cellAt(i);
        const std::optional<CellLook> look = cellLook(cell->text());
        if (!look)
            continue;
        cell->setColor(cellColour(look->colour));
        cell->setVisible(look->visible);
    }
}

void TForm1::Timer1Timer()
{
}

void TForm1::FinshSearch()
{
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu1->popup(event->globalPos());
    event->accept();
}
