/*
 * Runs a sliding puzzle of fifteen tiles on a four by four board, with a clock in tenths of a
 * second. The rules are free functions that take and return plain values: a Board of captions, a
 * clock text, a look for a caption. The window keeps no separate game state: the panels' captions
 * are the board, the label's text is the clock, and Timer1 being enabled means a game is running.
 * A click reads the captions into a Board, slides it, writes it back, recolours the cells and then
 * looks for a solved board. Start deals a new board and enables the timer, whose ticks advance the
 * clock text.
 */
#include "main.h"

#include "platform/application.h"
#include "platform/convert.h"
#include "platform/error.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/panel.h"
#include "platform/ticktimer.h"

#include <QContextMenuEvent>
#include <QDir>

#include <algorithm>
#include <chrono>
#include <random>

TForm1 *Form1 = nullptr;
bool SaveRanking = false;
QString RankFileName;

namespace {
// Positions of P11 and P44 in components_. Cell i of the window is entry i - FirstCell of a Board,
// so these must change together with that list.
constexpr int FirstCell = 8;
constexpr int LastCell = 23;

// Rows and columns count from 1, the board's entries from 0: row 2, column 3 is 4 * 1 + 2 = 6.
int boardIndex(int row, int column)
{
    return 4 * (row - 1) + (column - 1);
}

// The program's one pseudo-random generator.
std::mt19937 &randomGenerator()
{
    static std::mt19937 generator;
    return generator;
}

std::mt19937::result_type seedFromTimeOfDay()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::mt19937::result_type(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}
} // namespace

// ---- Rules of the board --------------------------------------------------

std::optional<Board> slideTowardGap(const Board &board, int cell)
{
    // The cell number holds the row in its tens and the column in its units: 23 is row 2, column
    // 3.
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
    // Reached when the gap shares neither row nor column with the clicked cell, and also when the
    // gap itself is clicked, since both scans skip the clicked cell.
    if (!gapRow && !gapColumn)
        return std::nullopt;

    // Walk from the gap back to the clicked cell; each cell takes the caption
    // of its neighbour on the clicked cell's side.
    Board next = board;
    // Several tiles may move at once. With a row of 5, gap, 7, 8 and a click on the 8, the step is
    // 1: column 2 takes the 7, column 3 takes the 8, and clearing column 4 leaves 5, 7, 8, gap.
    // Starting at the gap means each caption is copied before it is overwritten.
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

// The empty caption must be handled before the conversion to a number. A number outside 1 to 15
// has no look, and ColorSet then leaves that cell as it was.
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

// `random(n)` must return 0 to n - 1 and sooner or later yield each value, because a number
// already dealt is drawn again until an unused one comes up. The sixteenth entry is never written,
// so the gap starts in the last corner.
Board dealTiles(const std::function<int(int)> &random)
{
    Board board;
    for (int position = 0; position < 15; ++position) {
        for (;;) {
            const QString tile = QString::number(random(15) + 1);
            if (std::find(board.begin(), board.begin() + 15, tile) == board.begin() + 15) {
                board[position] = tile;
                break;
            }
        }
    }
    // Exchanging two tiles flips the parity of the inversions, so a single swap of 1 and 2 turns
    // an unsolvable deal into a solvable one.
    if (!isSolvableOrder(board)) {
        const auto one = std::find(board.begin(), board.end(), QStringLiteral("1"));
        const auto two = std::find(board.begin(), board.end(), QStringLiteral("2"));
        std::iter_swap(one, two);
    }
    return board;
}

// Each one-cell slide swaps the gap with a tile, and bringing the gap back to its corner takes an
// even number of them, so only orders with even parity can be reached. Exchanging just 14 and 15
// gives one inversion and is refused. The test holds only with the gap in the last place, hence
// the check on entry 15.
bool isSolvableOrder(const Board &board)
{
    // Parity by counting inversions among the fifteen tiles.
    int inversions = 0;
    for (int i = 0; i < 15; ++i)
        for (int j = i + 1; j < 15; ++j)
            if (board[i].toInt() > board[j].toInt())
                ++inversions;
    return board[15].isEmpty() && inversions % 2 == 0;
}

bool isSolvedOrder(const Board &board)
{
    for (int i = 0; i < 15; ++i)
        if (board[i] != QString::number(i + 1))
            return false;
    return true;
}

// The text has fixed positions, H:MM:SS:T. Carries must run from tenths upward, since each may
// trigger the next: 0:59:59:9 becomes 1:00:00:0. After 9:59:59:9 the hour would need a second
// digit, so there is no next text.
std::optional<QString> nextClockText(QStringView clock)
{
    int hours = StrToInt(clock.mid(0, 1));
    int minutes = StrToInt(clock.mid(2, 2));
    int seconds = StrToInt(clock.mid(5, 2));
    int tenths = StrToInt(clock.mid(8, 1)) + 1;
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

// Splits at the last colon, which is dropped: 0:01:23:4 gives 0:01:23 and 4.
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

QString rankFileNameFor(const QString &executableFolder)
{
    QString folder = QDir::toNativeSeparators(executableFolder);
    // A root folder already ends in a separator and must not get a second one.
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder + QStringLiteral("tilrnk");
}

// Adds each byte's position, counted from 1, modulo 256: "AAA" becomes "BCD". UnscrambleText
// subtracts the same amounts, so the two must change together.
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
    Timer1 = new TickTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    // The order matters: cellAt finds the cells by index, and the connections and ColorSet below
    // already rely on it.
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

void TForm1::writeBoard(const Board &board)
{
    for (int i = FirstCell; i <= LastCell; ++i)
        cellAt(i)->setText(board[i - FirstCell]);
}

void TForm1::FormCreate()
{
    RankFileName = rankFileNameFor(QCoreApplication::applicationDirPath());
}

// Start: a new deal and the clock from zero, whatever state the game is in.
void TForm1::Button1Click()
{
    std::mt19937 &generator = randomGenerator();
    // `uniform_int_distribution` includes both its ends, so the lambda below passes n - 1 to give
    // dealTiles the range it expects.
    generator.seed(seedFromTimeOfDay());
    Label2->setText(QStringLiteral("0:00:00:0"));
    for (int i = FirstCell; i <= LastCell; ++i) {
        cellAt(i)->clear();
        // Undoes the freeze that FinshSearch leaves after a solved game.
        cellAt(i)->setEnabled(true);
    }
    writeBoard(dealTiles([&generator](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(generator);
    }));
    // Must follow the new captions: it shows the cell that was the previous gap and hides the new
    // one.
    ColorSet();
    Timer1->setEnabled(true);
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
    // The cell number comes from the panel's object name, "P23" giving 23, so renaming a panel
    // changes which cell it stands for.
    const int cell = StrToInt(sender->objectName().mid(1, 2));
    const std::optional<Board> next = slideTowardGap(readBoard(), cell);
    if (!next)
        return;
    writeBoard(*next);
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

// One tick of the clock. The clock counts ticks; Timer1 delivers one for every
// tenth of a second that really passed.
void TForm1::Timer1Timer()
{
    if (const std::optional<QString> next = nextClockText(Label2->text())) {
        Label2->setText(*next);
        return;
    }
    // Stopped before the message, so that no tick delivered while the box is open can enter this
    // branch again; the label still reads 9:59:59:9.
    Timer1->setEnabled(false);
    showErrorBox(QStringLiteral("エラー"), tenHourLimitText());
    Application::terminate();
}

// A solved board ends the running game: the clock stops and the board freezes.
// Before the first Start the board is only a warm-up, and solving it ends nothing.
void TForm1::FinshSearch()
{
    // The order check covers the first fifteen places only; slides neither add nor lose captions,
    // so the last place is then the gap.
    if (!Timer1->isEnabled() || !isSolvedOrder(readBoard()))
        return;
    Timer1->setEnabled(false);
    for (int i = FirstCell; i <= LastCell; ++i)
        cellAt(i)->setEnabled(false);
    const FinishTime finish = finishTimeOf(Label2->text());
    Q_UNUSED(finish)
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    // `popup` returns without waiting for a choice; the chosen entry arrives later through the
    // actions connected in the constructor.
    PopupMenu1->popup(event->globalPos());
    event->accept();
}
