// Playing without the mouse: the arrow keys on the board, and what a screen
// reader is told about the windows.

#include "main.h"
#include "inf.h"
#include "rankfiletext.h"
#include "access/announcer.h"
#include "lank.h"
#include "platform/application.h"
#include "platform/edit.h"
#include "platform/messagebox.h"
#include "platform/panel.h"
#include "platform/speedbutton.h"
#include "platform/ticktimer.h"
#include "spoken.h"
#include "boardhelpers.h"
#include "dialoghelpers.h"
#include "filehelpers.h"
#include "testmain.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>


#include <memory>

namespace {
// A key as the player presses it: through the window, to whichever control has
// the focus, and not at all while a dialog blocks the window.
void press(TForm1 &form, Qt::Key key)
{
    QTest::keyClick(form.windowHandle(), key);
}

// Lets the pause pass after which a move's line is said at once again: moves
// that come faster are held and said or summed up together.
void letTheBurstEnd()
{
    QTest::qWait(300);
}

void pressOk(TForm2 *dialog)
{
    QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
}

QString accessibleText(QObject *object, QAccessible::Text text)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(text) : QStringLiteral("<no interface>");
}

// The status bar's line that shows, the one a screen reader reads there.
const QWidget *shownLine(const TForm1 &form)
{
    for (const QWidget *line : form.announcer().findChildren<QWidget *>())
        if (line->isVisible())
            return line;
    return nullptr;
}

QStringList cellNames(TForm1 &form)
{
    QStringList out;
    for (int i = 8; i <= 23; ++i)
        out << accessibleText(form.cellAt(i), QAccessible::Name);
    return out;
}

} // namespace

class TestAccess : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> rankDir;
    std::unique_ptr<TForm1> form;

    Board readCaptions() const
    {
        Board b;
        for (int i = 8; i <= 23; ++i)
            b[std::size_t(i - 8)] = form->cellAt(i)->text();
        return b;
    }

private slots:
    void init()
    {
        setMessageBoxHandler([](const QString &title, const QString &text) {
            QFAIL(qPrintable(QStringLiteral("unexpected message: %1 %2").arg(title, text)));
        });
        Application::setTerminateHandler([] { QFAIL("unexpected termination"); });
        form = std::make_unique<TForm1>();
        rankDir = std::make_unique<QTemporaryDir>();
        form->RankFileName = rankFilePlaceIn(rankDir->path());
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void cleanup()
    {
        form.reset();
        rankDir.reset();
        setMessageBoxHandler({});
        Application::setTerminateHandler({});
    }

    // Space starts, the arrows play, whichever button has the focus, and the
    // finish places its time in the Top 10.
    void aWholeGameFromTheKeyboard()
    {
        QCOMPARE(QApplication::focusWidget(), form->Button1);
        press(*form, Qt::Key_Space);
        QVERIFY(form->gameRunning());
        setBoard(*form, "1 2 3 4 / 5 _ 7 8 / 9 6 10 12 / 13 14 11 15");

        press(*form, Qt::Key_Left);
        QCOMPARE(captions(*form).mid(4, 4), (QStringList{"5", "7", "", "8"}));
        // The game took the focus to the board; the arrow moved a tile, not the focus.
        QCOMPARE(QApplication::focusWidget(), form->PanelBottom);
        press(*form, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->Button1);
        press(*form, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->Button2);
        press(*form, Qt::Key_Right);
        press(*form, Qt::Key_Up);
        press(*form, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->Button3);
        press(*form, Qt::Key_Left);
        press(*form, Qt::Key_Up);
        QCOMPARE(captions(*form), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
                                               "13", "14", "", "15"}));
        QVERIFY(form->P43->isHidden() && form->P44->isVisible());
        QCOMPARE(form->P44->palette().color(QPalette::Window), QColor(255, 0, 255));
        QCOMPARE(QApplication::focusWidget(), form->Button3);

        form->Label2->setText(QStringLiteral("0:00:42:5"));
        QString nameField, timeField;
        QVERIFY(withModalDialog<TForm2>(this, [this] { press(*form, Qt::Key_Left); }, [&](TForm2 *dialog) {
            nameField = dialog->field(1)->isReadOnly() ? QStringLiteral("read-only") : dialog->field(1)->text();
            timeField = dialog->field(2)->text();
            // The name typed, OK reached by Tab after the ten names and pressed by Space.
            QTest::keyClicks(QApplication::focusWidget(), "Ann");
            for (int i = 0; i < 10; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        }));
        QCOMPARE(nameField, QString());
        QCOMPARE(timeField, QStringLiteral("0:00:42:5"));
        const RankTable saved = rankValuesFromFileBytes(contents(form->RankFileName.path));
        QCOMPARE(QStringList({saved[0], saved[1]}), (QStringList{"Ann", "0:00:42:5"}));
        form->activateWindow(); // the window comes back, and the save is told
        QTRY_COMPARE(form->announcer().lastLine(), QStringLiteral("Saved: Ann, rank 1."));
        QCOMPARE(captions(*form), SolvedCaptions);
        QVERIFY(!form->gameRunning());

        // The finished board is frozen: the keys move nothing.
        press(*form, Qt::Key_Right);
        QCOMPARE(captions(*form), SolvedCaptions);
    }

    void arrowsMoveNothingWhereNoTileLies()
    {
        setBoard(*form, "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 _");
        press(*form, Qt::Key_Left);
        press(*form, Qt::Key_Up);
        QCOMPARE(captions(*form), SolvedCaptions);
        // Before the first Start the board is a warm-up that the keys play too.
        press(*form, Qt::Key_Down);
        QCOMPARE(captions(*form).at(11), QString());
        QCOMPARE(captions(*form).at(15), QStringLiteral("12"));
        // Arrows with a modifier are not moves.
        QTest::keyClick(form->windowHandle(), Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(captions(*form).at(11), QString());
    }

    // While the Top 10 is open, the window behind it takes no keys.
    void arrowsMoveNothingBehindADialog()
    {
        setBoard(*form, "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 _");
        QStringList whileOpen;
        QVERIFY(withModalDialog<TForm2>(this, [this] { form->Button3->click(); }, [&](TForm2 *dialog) {
            press(*form, Qt::Key_Right);
            press(*form, Qt::Key_Down);
            whileOpen = captions(*form);
            pressOk(dialog);
        }));
        QCOMPARE(whileOpen, SolvedCaptions);
    }

    // Each cell is read by its number, the gap as the gap, and its place on the
    // board as the description; the names follow every move.
    void cellsAreReadByNumberAndPlace()
    {
        setBoard(*form, "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 _");
        QCOMPARE(cellNames(*form), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
                                                "13", "14", "15", "Gap"}));
        QCOMPARE(accessibleText(form->P11, QAccessible::Description), QStringLiteral("Row 1, column 1"));
        QCOMPARE(accessibleText(form->P23, QAccessible::Description), QStringLiteral("Row 2, column 3"));
        QCOMPARE(accessibleText(form->P44, QAccessible::Description), QStringLiteral("Row 4, column 4"));

        press(*form, Qt::Key_Right);
        QCOMPARE(cellNames(*form).mid(12), (QStringList{"13", "14", "Gap", "15"}));

        QTest::mouseClick(form->P41, Qt::LeftButton);
        QCOMPARE(cellNames(*form).mid(12), (QStringList{"Gap", "13", "14", "15"}));
        press(*form, Qt::Key_Space); // Start
        QCOMPARE(cellNames(*form), captions(*form).replaceInStrings(QRegularExpression("^$"), "Gap"));
    }

    // The clock is a label named "Time" whose text a screen reader reads when it
    // asks. (That a tick tells it nothing is seen on the accessibility bus.)
    void theClockIsReadButNotAnnounced()
    {
        QAccessibleInterface *clock = QAccessible::queryAccessibleInterface(form->Label2);
        QVERIFY(clock);
        QCOMPARE(clock->role(), QAccessible::StaticText);
        QCOMPARE(clock->text(QAccessible::Name), QStringLiteral("Time"));
        QAccessibleTextInterface *text = clock->textInterface();
        QVERIFY(text);

        form->Button1Click();
        for (int i = 0; i < 13; ++i)
            form->Timer1Timer();

        QCOMPARE(text->characterCount(), 9);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("0:00:01:3"));
        QCOMPARE(text->text(5, 7), QStringLiteral("01"));
        QCOMPARE(clock->text(QAccessible::Value), QStringLiteral("0:00:01:3"));
        // Each character lies inside the label on the screen, left to right.
        const QRect label(form->Label2->mapToGlobal(QPoint(0, 0)), form->Label2->size());
        for (int i = 0; i < 9; ++i) {
            QVERIFY2(label.contains(text->characterRect(i)), qPrintable(QString::number(i)));
            if (i > 0)
                QVERIFY(text->characterRect(i).left() >= text->characterRect(i - 1).right());
            QCOMPARE(text->offsetAtPoint(text->characterRect(i).center()), i);
        }
    }

    // What the player hears: the deal, each move by key or click, the time and
    // the board on request (T, B), a key that moves nothing, and the finish,
    // told with the Top 10. The focus never moves for it.
    void whatAScreenReaderIsTold()
    {
        const Announcer &said = form->announcer();
        QCOMPARE(said.lastLine(), QString());
        press(*form, Qt::Key_Space);
        QCOMPARE(said.lastLine(), QStringLiteral("New game. ") + spokenBoard(readCaptions()));
        QVERIFY(said.lastLine().endsWith(QStringLiteral(" gap.")));

        form->Timer1->setEnabled(false); // a clock that stands still, for the time told below
        setBoard(*form, "1 2 3 4 / 5 _ 7 8 / 9 6 10 12 / 13 14 11 15");
        // A key's move says the tile alone: the player chose its way. A click says the way.
        press(*form, Qt::Key_Left);
        QTRY_COMPARE(said.lastLine(), QStringLiteral("7"));
        QTest::mouseClick(form->P43, Qt::LeftButton);
        QTRY_COMPARE(said.lastLine(), QStringLiteral("10 and 11 up."));
        press(*form, Qt::Key_Up);
        QTRY_COMPARE(said.lastLine(), QStringLiteral("No tile below the gap. Gap at row 4, column 3."));
        letTheBurstEnd();
        QTest::mouseClick(form->P11, Qt::LeftButton); // moves nothing, and says nothing
        QCOMPARE(said.lastLine(), QStringLiteral("No tile below the gap. Gap at row 4, column 3."));
        // G, and Space or Enter on the board, say where the gap is; neither deals.
        for (Qt::Key key : {Qt::Key_G, Qt::Key_Space, Qt::Key_Return}) {
            press(*form, Qt::Key_B);
            QTest::keyClick(form->PanelBottom, key);
            QCOMPARE(said.lastLine(), QStringLiteral("Gap at row 4, column 3."));
        }
        QCOMPARE(captions(*form).mid(8, 4), (QStringList{"9", "6", "11", "12"}));

        press(*form, Qt::Key_Tab);
        press(*form, Qt::Key_Tab);
        form->Label2->setText(QStringLiteral("0:01:05:2"));
        press(*form, Qt::Key_T);
        QCOMPARE(said.lastLine(), QStringLiteral("Time: 1 minute 5.2."));
        press(*form, Qt::Key_B);
        const QString rows = QStringLiteral("Row 1: 1 2 3 4. Row 2: 5 7 10 8. Row 3: 9 6 11 12. Row 4: 13 14 gap 15.");
        QCOMPARE(said.lastLine(), rows);
        QTest::keyClick(form->windowHandle(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(said.lastLine(), rows);
        QCOMPARE(QApplication::focusWidget(), form->Button2);

        setBoard(*form, "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 _ 15");
        form->Timer1->setEnabled(true);
        QString description, time;
        QVERIFY(withModalDialog<TForm2>(this, [this] { press(*form, Qt::Key_Left); }, [&](TForm2 *dialog) {
            description = toldWithWindow(dialog);
            time = dialog->field(2)->text();
            pressOk(dialog);
        }));
        // OK saved the record: the last thing said, once the window is back.
        form->activateWindow();
        QTRY_COMPARE(said.lastLine(), QStringLiteral("Saved: Nothing, rank 1."));
        QCOMPARE(description, QStringLiteral("15, ") + spokenFinish(time, 1));
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) { // a tile beside the gap, and none
            press(*form, Qt::Key_B);
            press(*form, key);
            QCOMPARE(said.lastLine(), QStringLiteral("Solved. Start deals a new game."));
        }
    }

    // Ctrl with an arrow slides every tile from the gap to the edge, as a click on
    // the last one does, and says them in reading order; at the edge it moves nothing.
    void ctrlArrowsSlideAWholeRun()
    {
        setBoard(*form, "1 2 3 4 / 5 6 7 8 / _ 9 10 11 / 13 14 15 12");
        const Announcer &said = form->announcer();
        const auto ctrl = [this](Qt::Key key) {
            QTest::keyClick(form->windowHandle(), key, Qt::ControlModifier);
            letTheBurstEnd();
        };
        ctrl(Qt::Key_Left);
        QCOMPARE(captions(*form).mid(8, 4), (QStringList{"9", "10", "11", ""}));
        QCOMPARE(said.lastLine(), QStringLiteral("9 10 11"));
        ctrl(Qt::Key_Down);
        QCOMPARE(captions(*form).mid(0, 4), (QStringList{"1", "2", "3", ""}));
        QCOMPARE(captions(*form).at(11), QStringLiteral("8"));
        QCOMPARE(said.lastLine(), QStringLiteral("4 8"));
        ctrl(Qt::Key_Down);
        QCOMPARE(said.lastLine(), QStringLiteral("No tile above the gap. Gap at row 1, column 4."));
        ctrl(Qt::Key_Right); // a run of three, as the first arrow's neighbour would be one
        QCOMPARE(captions(*form).mid(0, 4), (QStringList{"", "1", "2", "3"}));
        QCOMPARE(said.lastLine(), QStringLiteral("1 2 3"));
    }

    // Moves faster than a reader can say them are said once the burst is over,
    // summed up with where the gap is. A burst that solves the board says
    // nothing of the game after the finish, which sums it up.
    void aBurstIsSummedUpAndEndsAtTheFinish()
    {
        const Announcer &said = form->announcer();
        setBoard(*form, "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 _ 15");
        press(*form, Qt::Key_Left); // alone: said as it is
        QTRY_COMPARE(said.lastLine(), QStringLiteral("15"));
        letTheBurstEnd();
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Right})
            press(*form, key);
        QCOMPARE(said.lastLine(), QStringLiteral("15")); // nothing while the burst goes on
        QTRY_COMPARE(said.lastLine(), QStringLiteral("3 moves. Gap at row 4, column 3."));
        letTheBurstEnd();

        press(*form, Qt::Key_Space); // Start
        setBoard(*form, "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 _ 15");
        QString told;
        press(*form, Qt::Key_Right);
        press(*form, Qt::Key_Left);
        QVERIFY(withModalDialog<TForm2>(this, [this] { press(*form, Qt::Key_Left); }, [&](TForm2 *dialog) {
            told = toldWithWindow(dialog);
            pressOk(dialog);
        }));
        QVERIFY2(told.startsWith(QStringLiteral("3 moves, Rank 1 in ")), qPrintable(told));
        form->activateWindow(); // the window comes back, and the save is told
        QTRY_COMPARE(said.lastLine(), QStringLiteral("Saved: Nothing, rank 1."));
        letTheBurstEnd();
        QCOMPARE(said.lastLine(), QStringLiteral("Saved: Nothing, rank 1."));
    }

    // A finish too slow for the Top 10 is told so with the dialog.
    void aFinishWithoutARankIsToldSo()
    {
        QStringList table;
        for (int k = 1; k <= 10; ++k)
            table << QStringLiteral("Ann") << QStringLiteral("0:00:00:0");
        put(form->RankFileName.path, fileOfTexts(table));
        setBoard(*form, "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 _ 15");
        form->Timer1->setEnabled(true);
        press(*form, Qt::Key_B);
        const QString before = form->announcer().lastLine();
        const QWidget *showing = shownLine(*form);
        QString description;
        QVERIFY(withModalDialog<TForm2>(this, [this] { press(*form, Qt::Key_Left); }, [&](TForm2 *dialog) {
            description = toldWithWindow(dialog);
            pressOk(dialog);
        }));
        // The finish is told with the dialog alone: nothing is said once it closes.
        QCOMPARE(form->announcer().lastLine(), before);
        QCOMPARE(shownLine(*form), showing);
        // The winning move comes first.
        QVERIFY2(QRegularExpression(QStringLiteral("^15, Solved in 0\\.\\d seconds\\. No rank in the Top 10\\.$"))
                     .match(description)
                     .hasMatch(),
                 qPrintable(description));
    }

    // A screen reader finds the lines in the window's status bar: the one that
    // shows holds the last line, also when a line is told twice.
    void linesAreNotificationsInAStatusBar()
    {
        const Announcer &said = form->announcer();
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(const_cast<Announcer *>(&said));
        QVERIFY(bar);
        QCOMPARE(bar->role(), QAccessible::StatusBar);
        QCOMPARE(QAccessible::queryAccessibleInterface(form.get())->role(), QAccessible::Window);
        // Where Qt sends announcements, the lines announce themselves as alerts.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        const QAccessible::Role lineRole = QAccessible::AlertMessage;
#else
        const QAccessible::Role lineRole = QAccessible::Notification;
#endif
        for (int i = 0; i < bar->childCount(); ++i)
            QCOMPARE(bar->child(i)->role(), lineRole);
        const auto showing = [bar] {
            QStringList names;
            for (int i = 0; i < bar->childCount(); ++i)
                if (!bar->child(i)->state().invisible)
                    names << bar->child(i)->text(QAccessible::Name);
            return names;
        };
        QCOMPARE(showing(), QStringList());
        press(*form, Qt::Key_B);
        const QStringList first = showing();
        QCOMPARE(first, QStringList{said.lastLine()});
        const QAccessible::Id shown = QAccessible::uniqueId(bar->child(0));
        // The same line again is a notification of its own, shown anew as the one
        // before hides; the hidden lines go once the status bar is quiet.
        press(*form, Qt::Key_B);
        QCOMPARE(showing(), first);
        QCOMPARE(bar->childCount(), 2);
        QVERIFY(bar->child(0)->state().invisible);
        QCOMPARE(QAccessible::uniqueId(bar->child(0)), shown);
        QTRY_COMPARE_WITH_TIMEOUT(bar->childCount(), 1, 5000);
        QCOMPARE(showing(), first);
        QVERIFY(QAccessible::uniqueId(bar->child(0)) != shown);
        // Lines without a pause keep the last few, not one for each.
        for (int i = 0; i < 40; ++i)
            press(*form, Qt::Key_B);
        QVERIFY2(bar->childCount() <= 10, qPrintable(QString::number(bar->childCount())));
        QCOMPARE(showing(), first);
        QVERIFY(!bar->child(bar->childCount() - 1)->state().invisible);
    }

    // Shift+F10 and the Menu key open the menu by the focused button with its
    // first item chosen, which a screen reader is told as the focus; a
    // right-click chooses none.
    void theMenuOpensByKeys()
    {
        press(*form, Qt::Key_Tab);
        QAccessibleInterface *first = QAccessible::queryAccessibleInterface(form->N1);
        QVERIFY(first);
        for (const bool menuKey : {false, true}) {
            if (menuKey) {
                QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QPoint());
                QApplication::sendEvent(QApplication::focusWidget(), &event);
            } else {
                QTest::keyClick(form->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
            }
            QTRY_VERIFY(form->PopupMenu1->isVisible());
            QCOMPARE(form->PopupMenu1->activeAction(), form->N1);
            QVERIFY(first->state().focused);
            QVERIFY(form->PopupMenu1->geometry().contains(form->Button2->mapToGlobal(form->Button2->rect().center())));
            form->PopupMenu1->hide();
        }
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), form->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(form.get(), &click);
        QTRY_VERIFY(form->PopupMenu1->isVisible());
        QCOMPARE(form->PopupMenu1->activeAction(), nullptr);
        form->PopupMenu1->hide();
    }

    // A cell keeps one object for the program's life. For a reader the gap's cell
    // is a place on the board as the others are, shown though the screen hides
    // it: a move changes two names and no state.
    void aCellKeepsOneObject()
    {
        setBoard(*form, "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 _");
        QVERIFY(form->P44->isHidden());
        QAccessibleInterface *gap = QAccessible::queryAccessibleInterface(form->P44);
        QVERIFY(!gap->state().invisible);
        QCOMPARE(gap->text(QAccessible::Name), QStringLiteral("Gap"));
        const QAccessible::Id before = QAccessible::uniqueId(gap);
        const QAccessible::Id neighbour = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(form->P43));
        press(*form, Qt::Key_Right);
        QAccessibleInterface *tile = QAccessible::queryAccessibleInterface(form->P44);
        QVERIFY(!tile->state().invisible);
        QCOMPARE(tile->text(QAccessible::Name), QStringLiteral("15"));
        QCOMPARE(QAccessible::uniqueId(tile), before);
        QAccessibleInterface *moved = QAccessible::queryAccessibleInterface(form->P43);
        QVERIFY(form->P43->isHidden() && !moved->state().invisible);
        QCOMPARE(QAccessible::uniqueId(moved), neighbour);
        QAccessibleInterface *board = QAccessible::queryAccessibleInterface(form->PanelBottom);
        QCOMPARE(board->role(), QAccessible::Canvas);
        QCOMPARE(board->indexOfChild(tile), board->indexOfChild(moved) + 1);
        // Hidden with the window, the cells are hidden too.
        form->hide();
        QVERIFY(tile->state().invisible);
    }

    // In Japanese the names are those a Japanese voice says right, the menu
    // items' with no description after them.
    void aJapaneseReaderHearsJapaneseNames()
    {
        QTranslator japanese;
        QVERIFY(loadTranslation(japanese, QLocale(QLocale::Japanese, QLocale::Japan)));
        QCoreApplication::installTranslator(&japanese);
        const auto window = std::make_unique<TForm1>();
        QCoreApplication::removeTranslator(&japanese);
        QCOMPARE(accessibleText(window->Button3, QAccessible::Name), QStringLiteral("TOP 10"));
        QCOMPARE(accessibleText(window->Button4, QAccessible::Name), QStringLiteral("Information"));
        QAccessibleInterface *item = QAccessible::queryAccessibleInterface(window->N1);
        QVERIFY(item);
        QCOMPARE(item->text(QAccessible::Name), QStringLiteral("スタート"));
        QCOMPARE(item->text(QAccessible::Description), QString());
    }

    void buttonsAndMenuItemsAreReadByTheirCaptions()
    {
        QCOMPARE(accessibleText(form->Button1, QAccessible::Name), QStringLiteral("Start"));
        QCOMPARE(accessibleText(form->Button2, QAccessible::Name), QStringLiteral("Exit"));
        // An English reader hears "Top 10" and "Information"; the captions stay.
        QCOMPARE(accessibleText(form->Button3, QAccessible::Name), QStringLiteral("Top 10"));
        QCOMPARE(accessibleText(form->Button4, QAccessible::Name), QStringLiteral("Information"));
        QCOMPARE(form->Button3->text(), QStringLiteral("Top10"));
        QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(form->PopupMenu1);
        QVERIFY(menu);
        QStringList items;
        for (int i = 0; i < menu->childCount(); ++i)
            if (menu->child(i)->role() != QAccessible::Separator)
                items << menu->child(i)->text(QAccessible::Name);
        // In English the names say what the items do, with no description to follow.
        QCOMPARE(items, (QStringList{"Start", "Show the Top 10", "Information", "Exit"}));
        QStringList descriptions;
        for (int i = 0; i < menu->childCount(); ++i)
            if (menu->child(i)->role() != QAccessible::Separator)
                descriptions << menu->child(i)->text(QAccessible::Description);
        QCOMPARE(descriptions, (QStringList{"", "", "", ""}));
        QCOMPARE(form->N1->text(), QStringLiteral("スタート"));
    }

    // A screen reader speaks a field stretch by stretch of its text's style, from
    // the first stretch's start to the last one's end: the stretches hold the
    // whole name typed, its last letter too. Each letter lies in the field, left
    // to right.
    void namesAreReadWhole()
    {
        const std::unique_ptr<TForm2, ModalForm::Releaser> top10(new TForm2(form.get()));
        top10->field(3)->setReadOnly(false); // rank 2's name: the new record
        top10->show();
        for (const QString &name : {QStringLiteral("Ann"), QStringLiteral("Nothing"), QStringLiteral("山田")}) {
            top10->field(3)->setText(name);
            QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(top10->field(3))->textInterface();
            QVERIFY(text);
            int first = -1, last = 0;
            for (int offset = 0; offset < text->characterCount();) {
                int start = 0, end = 0;
                text->attributes(offset, &start, &end);
                if (first < 0)
                    first = std::max(start, offset);
                last = end;
                offset = std::max(end, offset + 1);
            }
            QCOMPARE(text->text(first, last), name);
            const QRect field(top10->field(3)->mapToGlobal(QPoint(0, 0)), top10->field(3)->size());
            for (int i = 0; i < name.size(); ++i) {
                QVERIFY2(field.contains(text->characterRect(i)), qPrintable(QString::number(i)));
                if (i > 0)
                    QVERIFY(text->characterRect(i).left() >= text->characterRect(i - 1).right());
            }
        }
    }

    // Through the accessibility bus, the Top 10's read-only fields (the times, the
    // other ranks' names, which offer no text) refuse every edit and say that they
    // are read-only; the new record's name field takes the edit, as typing would.
    void readOnlyFieldsRefuseEditsFromAScreenReader()
    {
        const std::unique_ptr<TForm2, ModalForm::Releaser> top10(new TForm2(form.get()));
        top10->field(3)->setReadOnly(false); // rank 2's name: the new record
        for (int n : {1, 2, 3, 4}) {
            Edit *field = top10->field(n);
            const bool writable = n == 3;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(field);
            QVERIFY(iface);
            QCOMPARE(iface->textInterface() != nullptr, n != 1);
            QCOMPARE(iface->state().readOnly, !writable);
            QCOMPARE(iface->state().editable, writable);
            QCOMPARE(iface->editableTextInterface() != nullptr, writable);
            const QString before = field->text();
            iface->setText(QAccessible::Value, QStringLiteral("0:00:00:1"));
            QCOMPARE(field->text(), writable ? QStringLiteral("0:00:00:1") : before);
            if (QAccessibleEditableTextInterface *edit = iface->editableTextInterface()) {
                edit->replaceText(0, 1, QStringLiteral("Ann"));
                QCOMPARE(field->text(), QStringLiteral("Ann:00:00:1"));
            }
        }
    }

    // The bus cannot carry a NUL and cuts a text at it: a screen reader gets a
    // stored name whole in its entry, the name of its read-only field, which
    // offers no text of its own; and a time field's text whole, offset for offset.
    void aNameWithANulReachesAScreenReaderWhole()
    {
        const std::unique_ptr<TForm2, ModalForm::Releaser> top10(new TForm2(form.get()));
        RankTable table = top10->fieldTexts();
        const QString nul = QStringLiteral("An") + QChar(0) + QStringLiteral("n");
        table[0] = table[3] = nul;
        top10->setFieldTexts(table);
        QAccessibleInterface *name = QAccessible::queryAccessibleInterface(top10->field(1));
        QVERIFY(name && !name->textInterface() && !name->editableTextInterface());
        QVERIFY(name->state().readOnly && !name->state().selectableText);
        QCOMPARE(name->text(QAccessible::Name), QStringLiteral("Rank 1: An\u2400n, 9 hours 59 minutes 59.9."));
        QCOMPARE(name->text(QAccessible::Description), QString());
        QAccessibleInterface *time = QAccessible::queryAccessibleInterface(top10->field(4));
        QVERIFY(time && time->textInterface());
        const QString whole = QStringLiteral("An\u2400n");
        QCOMPARE(time->text(QAccessible::Value), whole);
        QCOMPARE(time->textInterface()->characterCount(), 4);
        QCOMPARE(time->textInterface()->text(0, 4), whole);
        QCOMPARE(top10->field(1)->text(), nul); // the fields keep their texts
        QCOMPARE(top10->field(4)->text(), nul);
    }

    void dialogFieldsAndButtonsAreNamed()
    {
        const std::unique_ptr<TForm2, ModalForm::Releaser> top10(new TForm2(form.get()));
        for (int k = 1; k <= 10; ++k) {
            QCOMPARE(accessibleText(top10->field(2 * k - 1), QAccessible::Name), QStringLiteral("Rank %1: free.").arg(k));
            QCOMPARE(accessibleText(top10->field(2 * k), QAccessible::Name), QStringLiteral("Time, rank %1").arg(k));
        }
        QCOMPARE(accessibleText(top10->SpeedButton1, QAccessible::Name), QStringLiteral("OK"));
        const std::unique_ptr<TForm3, ModalForm::Releaser> information(new TForm3(form.get()));
        QCOMPARE(accessibleText(information->SpeedButton1, QAccessible::Name), QStringLiteral("Close"));
    }
};

TILVARO_TEST_MAIN(TestAccess)
#include "test_access.moc"
