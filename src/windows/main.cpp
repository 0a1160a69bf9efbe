// The main window: the deal, the moves, the clock, the finish and the four commands.

#include "main.h"

#include "access/announcer.h"
#include "access/interfaces.h"
#include "access/readername.h"
#include "inf.h"
#include "lank.h"
#include "platform/application.h"
#include "platform/arrowkeys.h"
#include "platform/focusframe.h"
#include "base/convert.h"
#include "platform/form.h"
#include "platform/handler.h"
#include "platform/messagebox.h"
#include "platform/panel.h"
#include "platform/ticktimer.h"
#include "platform/windowframe.h"
#include "rankfile/save.h"
#include "spoken.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <utility>

namespace {
// A move's line waits this long for the next move: moves that follow each other
// faster come from a burst or a held key, and are said together, summed up,
// once they stop. Slower moves are each said as they come.
constexpr int MovePaceMilliseconds = 80;

// The program's one pseudo-random generator.
std::mt19937 &randomGenerator()
{
    static std::mt19937 generator;
    return generator;
}

std::chrono::nanoseconds systemTimeOfDay()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
}

// All 64 bits of the count: its lower 32 alone would reach 2^32 of the
// 15!/2 boards, one in 150.
void reseed(std::mt19937 &generator, std::chrono::nanoseconds timeOfDay)
{
    const auto count = std::uint64_t(timeOfDay.count());
    std::seed_seq seed{std::uint32_t(count), std::uint32_t(count >> 32)};
    generator.seed(seed);
}
} // namespace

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

// ---- The main window -------------------------------------------------------

TForm1::TForm1(QWidget *parent) : QWidget(parent), timeOfDay(systemTimeOfDay)
{
    setupUi(this);
    setUpLook();
    Timer1 = new TickTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    announcer_ = new Announcer(this);

    cells_ = {P11, P12, P13, P14, P21, P22, P23, P24, P31, P32, P33, P34, P41, P42, P43, P44};
    components_ = {PanelTop, Label1, Label2, Button1, Button2, Button3, Button4, PanelBottom};
    components_.append(QList<QObject *>(cells_.begin(), cells_.end()));
    components_.append({Timer1, PopupMenu1, N1, N101, Information1, N2, Exit1});
    connectHandlers();
    // The board takes the keyboard while a game runs, so that a stray Space or
    // Enter cannot deal again; only Tab reaches it, after Inf and before Start.
    PanelBottom->setFocusPolicy(Qt::TabFocus);
    PanelBottom->setAccessibleName(ReaderName::tr("Board"));
    readAsBoard(PanelBottom);
    PanelBottom->installEventFilter(this);
    Button1->installEventFilter(this);
    new ArrowKeys(this, [this](Qt::Key key, bool wholeRun) { ArrowKey(key, wholeRun); });
    movePace_ = new QTimer(this);
    movePace_->setSingleShot(true);
    movePace_->setInterval(MovePaceMilliseconds);
    connectHandler(movePace_, &QTimer::timeout, this, &TForm1::tellHeldMoves);
    // Made last, so that it sees every key and click first.
    boardFrame_ = new FocusFrame(PanelBottom);
    connect(boardFrame_, &FocusFrame::shownChanged, Button1, qOverload<>(&QWidget::update));

    ColorSet();
    Button1->setFocus();
    FormCreate();
}

// The window as laid out, in the substitute fonts, of fixed size, and named for
// screen readers where its captions do not say it.
void TForm1::setUpLook()
{
    setLayoutFontsInPixels(this);
    // The window's texts are its fixed captions, digits and Japanese menu items,
    // all in the substitute fonts.
    useSubstituteFontsAlone(this);
    setFixedSize(size());
    // A window that cannot be resized offers no maximise button either.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    if (programDrawsFrames())
        drawOwnFrame(this);
    PopupMenu1->setFont(font()); // a popup is a window of its own and inherits no font
    describeMenuItemsByStatusTip();
    // An English voice spells the Japanese captions letter by letter, and reads
    // "Top10" and "Inf" as letters and a syllable; a Japanese voice spells "Top10",
    // "Inf" and the game's name.
    nameForScreenReaders(this, ReaderName::tr("Tilvaro", "the game's name, as a voice says it"));
    nameForScreenReaders(N1, ReaderName::tr("Start", "the menu item"));
    nameForScreenReaders(N101, ReaderName::tr("Show the Top 10", "the menu item"));
    nameForScreenReaders(Information1, ReaderName::tr("Information", "the menu item"));
    nameForScreenReaders(Exit1, ReaderName::tr("Exit", "the menu item"));
    nameForScreenReaders(Button3, ReaderName::tr("Top 10", "the button"));
    nameForScreenReaders(Button4, ReaderName::tr("Information", "the button"));
    // The substitute font's digits are wider than the layout's: the clock text
    // must still fit between "Time" and the buttons.
    condenseToFit(Label2);
    PanelTop->setBackgroundRole(QPalette::ToolTipBase);
    PanelBottom->setBackgroundRole(QPalette::ToolTipBase);
}

// Each button and its menu item share the button's handler; every cell has NumMove.
void TForm1::connectHandlers()
{
    connectHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connectHandler(N1, &QAction::triggered, this, &TForm1::Button1Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connectHandler(Exit1, &QAction::triggered, this, &TForm1::Button2Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connectHandler(N101, &QAction::triggered, this, &TForm1::Button3Click);
    connectHandler(Button4, &QPushButton::clicked, this, &TForm1::Information1Click);
    connectHandler(Information1, &QAction::triggered, this, &TForm1::Information1Click);
    for (Panel *cell : cells_)
        connectHandler(cell, &Panel::clicked, this, [this, cell] { NumMove(cell); });
    connectHandler(Timer1, &TickTimer::timeout, this, &TForm1::Timer1Timer);
}

TForm1::~TForm1() = default;

bool TForm1::gameRunning() const
{
    return Timer1->isEnabled();
}

Board TForm1::readBoard() const
{
    Board board;
    for (std::size_t i = 0; i < cells_.size(); ++i)
        board[i] = cells_[i]->text();
    return board;
}

void TForm1::writeBoard(const Board &board)
{
    for (std::size_t i = 0; i < cells_.size(); ++i)
        cells_[i]->setText(board[i]);
}

void TForm1::FormCreate()
{
    RankFileName = rankFilePlaceFor(Application::folder(),
                                    userDataFolder(qgetenv("XDG_DATA_HOME"), qgetenv("HOME")));
}

void TForm1::Button1Click()
{
    std::mt19937 &generator = randomGenerator();
    reseed(generator, timeOfDay());
    // Ticks already due belong to the game that is being left.
    Timer1->skipDueTicks();
    Label2->setText(QStringLiteral("0:00:00:0"));
    for (Panel *cell : cells_) {
        cell->clear();
        cell->setEnabled(true);
    }
    writeBoard(dealTiles([&generator](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(generator);
    }));
    ColorSet();
    Timer1->setEnabled(true);
    PanelBottom->setFocus(Qt::OtherFocusReason);
    dropHeldMoves();
    announcer_->announce(Spoken::tr("New game. %1").arg(spokenBoard(readBoard())));
}

void TForm1::Button2Click()
{
    Application::terminate();
}

void TForm1::Button3Click()
{
    const std::unique_ptr<TForm2, ModalForm::Releaser> form(new TForm2(this));
    form->setFieldTexts(readShownTable(RankFileName).table);
    // A screen reader reads the table as the dialog opens, then the field that
    // has the focus, rank 1's, which tells its own entry: the told line starts
    // after it, so that rank 1 is said once.
    tellWithWindow(form.get(), spokenTable(form->fieldTexts(), 2));
    form->ShowModal();
}

void TForm1::Information1Click()
{
    const std::unique_ptr<TForm3, ModalForm::Releaser> form(new TForm3(this));
    form->ShowModal();
}

void TForm1::NumMove(Panel *sender)
{
    const auto index = std::find(cells_.cbegin(), cells_.cend(), sender) - cells_.cbegin();
    slideCell(cellNumberAt(int(index)), false);
}

void TForm1::slideCell(int cell, bool byKey)
{
    const Board board = readBoard();
    const std::optional<Board> next = slideTowardGap(board, cell);
    if (!next)
        return;
    writeBoard(*next);
    ColorSet();
    moveLine_ = spokenSlid(board, *next);
    const QString said = byKey ? moveLine_ : spokenMove(board, *next);
    FinshSearch();
    // Unless the finish has told it already.
    if (!std::exchange(moveLine_, QString()).isEmpty())
        tellMove(said, true);
}

void TForm1::tellMove(const QString &line, bool moved)
{
    // Said once no other move follows it at once: a burst's lines wait until it is over.
    heldLine_ = line;
    heldMoves_ += moved ? 1 : 0;
    movePace_->start();
}

void TForm1::tellHeldMoves()
{
    if (heldLine_.isEmpty())
        return;
    // One move is said as it was; more, by their number and where the gap is now.
    const QString line = heldMoves_ > 1 ? spokenMoves(heldMoves_, readBoard()) : heldLine_;
    dropHeldMoves();
    announcer_->announce(line);
}

void TForm1::dropHeldMoves()
{
    heldLine_.clear();
    heldMoves_ = 0;
}

void TForm1::ArrowKey(Qt::Key key, bool wholeRun)
{
    Arrow arrow = Arrow::Left;
    switch (key) {
    case Qt::Key_Right: arrow = Arrow::Right; break;
    case Qt::Key_Up: arrow = Arrow::Up; break;
    case Qt::Key_Down: arrow = Arrow::Down; break;
    default: break;
    }
    // A frozen board takes no clicks, and no keys either.
    if (std::none_of(cells_.begin(), cells_.end(), [](const Panel *cell) { return cell->isEnabled(); })) {
        announcer_->announce(Spoken::tr("Solved. Start deals a new game."));
        return;
    }
    const Board board = readBoard();
    const std::optional<int> cell = wholeRun ? cellForRun(board, arrow) : cellForArrow(board, arrow);
    if (!cell) {
        tellMove(spokenBlocked(arrow, board), false);
        return;
    }
    if (cells_.at(std::size_t(boardIndexOf(*cell)))->isEnabled())
        slideCell(*cell, true);
}

// The time as the clock shows it, counting the tenths that are due.
void TForm1::TellTime()
{
    if (gameRunning())
        Timer1->deliverDueTicks();
    announcer_->announce(Spoken::tr("Time: %1.").arg(spokenTime(Label2->text())));
}

void TForm1::TellBoard()
{
    announcer_->announce(spokenBoard(readBoard()));
}

void TForm1::TellGap()
{
    announcer_->announce(spokenGap(readBoard()));
}

void TForm1::ColorSet()
{
    for (Panel *cell : cells_) {
        if (const std::optional<CellLook> look = cellLook(cell->text())) {
            cell->setColor(cellColour(look->colour));
            // The toolkit tells a screen reader that the cell showed or hid, as a
            // change of its state: the cell stays one object for the program's life.
            cell->setVisible(look->visible);
        }
        // A screen reader reads a cell by its number; the row and column are its
        // fixed description.
        const QString name = cell->text().isEmpty() ? ReaderName::tr("Gap") : cell->text();
        if (cell->accessibleName() != name)
            cell->setAccessibleName(name);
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
    Timer1->setEnabled(false);
    showErrorBox(QStringLiteral("エラー"), tenHourLimitText());
    Application::terminate();
}

// A solved board ends the running game: the clock stops and the board freezes.
// Before the first Start the board is only a warm-up, and solving it ends nothing.
void TForm1::FinshSearch()
{
    if (!gameRunning() || !isSolvedOrder(readBoard()))
        return;
    // Every tenth that passed before the solving click counts, even when the
    // program was held up and its tick has not come yet.
    Timer1->deliverDueTicks();
    if (!gameRunning())
        return; // the ten-hour limit came first
    Timer1->setEnabled(false);
    for (Panel *cell : cells_)
        cell->setEnabled(false);
    // The finish tells the winning move with the result and how to save it; the
    // moves held before it are summed up there, and nothing of the game is said
    // after it.
    QString winningMove = std::exchange(moveLine_, QString());
    if (heldMoves_ > 0)
        winningMove = Spoken::tr("%1 moves", "the moves of a burst that solved the board").arg(heldMoves_ + 1);
    dropHeldMoves();
    movePace_->stop();
    placeFinishTime(Label2->text(), winningMove);
    // The game is over: Space deals the next one. The window is not active yet,
    // so the focus moves there unheard, as the window comes back.
    Button1->setFocus(Qt::OtherFocusReason);
}

// The finish time takes its rank in the Top 10, with an empty name field for the
// player, or is shown under the table when it makes none. An unreadable stored
// time or a file that cannot be read ends the placing before the dialog shows.
// A screen reader tells the finish with the dialog, as the first thing in it.
void TForm1::placeFinishTime(const QString &clockText, const QString &winningMove)
{
    const FinishEntry entry = openFinishEntry(RankFileName, clockText);
    const std::unique_ptr<TForm2, ModalForm::Releaser> form(new TForm2(this, entry));
    const QString finish = spokenFinish(clockText, entry.rank);
    tellWithWindow(form.get(), winningMove.isEmpty() ? finish
                                                     : Spoken::tr("%1, %2", "the winning move, then the finish")
                                                           .arg(winningMove, finish));
    form->ShowModal();
}

// Space and Enter on the board say where the gap is; they never press a button.
// While the board has the focus after a click, Start keeps the look that it has
// with the focus (the default button's), so that the window looks to a player
// of the mouse as it always did; once a key is pressed the board's frame shows
// where the focus is, and Start looks as it is.
bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Button1 && event->type() == QEvent::Paint && PanelBottom->hasFocus() && !boardFrame_->isVisible()) {
        QStyleOptionButton option;
        option.initFrom(Button1);
        option.state |= QStyle::State_HasFocus;
        option.state |= Button1->isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        option.features |= QStyleOptionButton::DefaultButton;
        if (Button1->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        option.text = Button1->text();
        option.iconSize = Button1->iconSize();
        QStylePainter(Button1).drawControl(QStyle::CE_PushButton, option);
        return true;
    }
    if (watched == PanelBottom && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        Button1->update();
    if (watched == PanelBottom && event->type() == QEvent::KeyPress) {
        const auto *press = static_cast<QKeyEvent *>(event);
        const int key = press->key();
        if ((press->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
            && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (!press->isAutoRepeat())
                runHandler([this] { TellGap(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Keyboard)
        openMenuByKey();
    else
        PopupMenu1->popup(event->globalPos());
    event->accept();
}

// Opened by a key, the menu stands at the control that has the focus, with its
// first item chosen: the keys go on in the menu, and a screen reader says the item.
void TForm1::openMenuByKey()
{
    const QWidget *focus = QApplication::focusWidget();
    const QWidget *at = focus && isAncestorOf(focus) ? focus : this;
    PopupMenu1->popup(at->mapToGlobal(at->rect().center()));
    PopupMenu1->setActiveAction(N1);
}

// T, B and G, which no button uses, reach the window whichever has the focus;
// so does Shift+F10, which opens the menu as the Menu key does.
void TForm1::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        openMenuByKey();
        return;
    }
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (event->key() == Qt::Key_T) {
            runHandler([this] { TellTime(); });
            return;
        }
        if (event->key() == Qt::Key_B) {
            runHandler([this] { TellBoard(); });
            return;
        }
        if (event->key() == Qt::Key_G) {
            runHandler([this] { TellGap(); });
            return;
        }
    }
    QWidget::keyPressEvent(event);
}
