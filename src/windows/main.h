#pragma once

// The main window: the board, the clock and the four commands.
//
// The code keeps the names of the window layouts and of their handlers:
//   tilvaro.cpp                                the program's entry, main()
//   TForm1 (main.*)                            the main window
//   TForm2 (lank.*)                            the Top-10 dialog ("lank": rank); its file in rankfile/
//   TForm3 (inf.*)                             the information dialog
//   Button1, N1: Button1Click                  Start, as a button and as a menu item
//   Button2, Exit1: Button2Click               Exit
//   Button3, N101: Button3Click                Top10, to look at
//   Button4, Information1: Information1Click   Inf
//   PopupMenu1, N2                             the right-click menu and its separator
//   P11 ... P44: NumMove                       the board's cells by row and column, a click on one
//   ColorSet                                   gives each cell its number's colour and hides the gap
//   FinshSearch ("Finsh" sic)                  ends the game when a move has solved the board
//   Label1, Label2                             "Time" and the clock
//   Timer1: Timer1Timer                        the clock's timer and its tick
//   FormCreate                                 finds where the ranking file lives
//   Edit1 ... Edit20                           the Top 10's fields: rank k's name is Edit(2k-1), its time Edit(2k)
//   Label13, Label14                           "Your Time" and a finish time that made no rank
//   SpeedButton1                               the Top 10's OK (TForm2::Button1Click), the information dialog's "×"
//   RankFileName, ReadRankFile                 the ranking file's place (the window's), its reading;
//                                              a save is one RankFileLock (rankfile/save.h)

#include "rankfile/bytes.h"
#include "rankfile/place.h"
#include "rules.h"
#include "ui_main.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <chrono>
#include <functional>

class Announcer;
class FocusFrame;
class Panel;
class QTimer;
class TickTimer;

// The colour a cell of this look is painted in.
QColor cellColour(CellColour colour);

class TForm1 : public QWidget, public Ui::TForm1
{
    Q_OBJECT

public:
    // The window with the board in order, no game on, and Start focused.
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The clock's timer: it runs while a game is on.
    TickTimer *Timer1;

    // The window's components in the order of their creation; the board's
    // cells stand at indexes FirstCellComponent (8) to 23 in row-major order.
    static constexpr int FirstCellComponent = 8;
    const QList<QObject *> &Components() const { return components_; }
    // The cell at component index 8 to 23.
    Panel *cellAt(int index) const { return cells_.at(std::size_t(index - FirstCellComponent)); }

    // Where Start takes the time of day that reseeds the deal's generator, every
    // bit of it, so that every solvable board can be dealt. Tests replace it.
    std::function<std::chrono::nanoseconds()> timeOfDay;

    // Where the ranking file lives for this executable, set by FormCreate; the
    // Top-10 dialogs read and save there. Tests put it elsewhere.
    RankFilePlace RankFileName;

    // Sets RankFileName to where the ranking file lives for this executable.
    void FormCreate();
    // Start: a new deal and the clock from zero, whatever state the game is in.
    void Button1Click();
    // Exit: ends the program at once, saving nothing.
    void Button2Click();
    // Top10: shows the table to look at; OK writes nothing.
    void Button3Click();
    // Inf: shows the information dialog.
    void Information1Click();
    // A click on a cell: slides it and the tiles between it and the gap, when it
    // is in the gap's row or column.
    void NumMove(Panel *sender);
    // Gives each cell the colour of its number and hides the gap.
    void ColorSet();
    // One tick of the clock: a tenth more, or the end of the program at ten hours.
    void Timer1Timer();
    // After a move: a solved board ends the running game and places its time.
    void FinshSearch();
    // An arrow key: slides the tile beside the gap in the arrow's direction,
    // as a click on it would; with Ctrl, every tile from the gap to the edge,
    // as a click on the last one would.
    void ArrowKey(Qt::Key key, bool wholeRun = false);
    // The keys T, B and G: a screen reader says the time, the whole board, or
    // where the gap is (as Space and Enter on the board do).
    void TellTime();
    void TellBoard();
    void TellGap();

    // Whether a game is on: from Start until the board is solved or the clock
    // reaches ten hours. The clock runs exactly then.
    bool gameRunning() const;

    // Where the game speaks to a screen reader.
    const Announcer &announcer() const { return *announcer_; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The board as the cells' captions, row by row.
    Board readBoard() const;
    void writeBoard(const Board &board);
    void setUpLook();
    void connectHandlers();
    void placeFinishTime(const QString &clockText, const QString &winningMove);
    // Slides the tile at `cell` as a click does; a key's line leaves out the way,
    // which the player chose.
    void slideCell(int cell, bool byKey);
    // A move's line: said once no move follows at once; moves that come faster
    // than a screen reader can say them are said or summed up together.
    void tellMove(const QString &line, bool moved);
    void tellHeldMoves();
    void dropHeldMoves();
    void openMenuByKey();

    QList<QObject *> components_;
    std::array<Panel *, CellCount> cells_{};
    Announcer *announcer_;
    // Where the keyboard is while the board has it and the keys are in use.
    FocusFrame *boardFrame_;
    // The tiles of the move being made; the finish tells them with the time.
    QString moveLine_;
    // Runs while a move's line waits for the next move.
    QTimer *movePace_;
    QString heldLine_;
    int heldMoves_ = 0;
};
