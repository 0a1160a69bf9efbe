// The main window: its controls, menu, board clicks, fonts, and the error report.

#include "main.h"
#include "platform/focusframe.h"
#include "platform/application.h"
#include "base/error.h"
#include "platform/messagebox.h"
#include "platform/panel.h"
#include "platform/ticktimer.h"
#include "boardhelpers.h"
#include "testmain.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
QStringList visibleCells(const TForm1 &form)
{
    QStringList out;
    for (int i = 8; i <= 23; ++i)
        if (form.cellAt(i)->isVisibleTo(const_cast<TForm1 *>(&form)))
            out << form.cellAt(i)->objectName();
    return out;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

    struct Seams
    {
        QStringList boxes;
        int terminations = 0;
        MessageBoxHandler oldBox;
        std::function<void()> oldTerminate;
    } seams;

private slots:
    void init()
    {
        seams.boxes.clear();
        seams.terminations = 0;
        seams.oldBox = setMessageBoxHandler([this](const QString &title, const QString &text) {
            seams.boxes << title + QLatin1Char('|') + text;
        });
        seams.oldTerminate = Application::setTerminateHandler([this] { ++seams.terminations; });
    }

    void cleanup()
    {
        setMessageBoxHandler(seams.oldBox);
        Application::setTerminateHandler(seams.oldTerminate);
    }

    void startLooksAsDesigned()
    {
        TForm1 form;
        QCOMPARE(form.size(), QSize(244, 279));
        QCOMPARE(form.minimumSize(), QSize(244, 279));
        QCOMPARE(form.maximumSize(), QSize(244, 279));
        QCOMPARE(form.windowTitle(), QStringLiteral("Tilvaro"));
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(form.windowIcon().availableSizes(), (QList<QSize>{QSize(32, 32), QSize(64, 64)}));

        QStringList names;
        for (QObject *c : form.Components())
            names << c->objectName();
        QCOMPARE(names, (QStringList{"PanelTop", "Label1", "Label2", "Button1", "Button2", "Button3",
                                     "Button4", "PanelBottom", "P11", "P12", "P13", "P14", "P21", "P22",
                                     "P23", "P24", "P31", "P32", "P33", "P34", "P41", "P42", "P43", "P44",
                                     "Timer1", "PopupMenu1", "N1", "N101", "Information1", "N2", "Exit1"}));

        QCOMPARE(form.Label1->text(), QStringLiteral("Time"));
        QCOMPARE(form.Label2->text(), QStringLiteral("0:00:00:0"));
        QCOMPARE(form.Label2->geometry(), QRect(46, 10, 67, 16));
        for (QLabel *label : std::initializer_list<QLabel *>{form.Label1, form.Label2})
            QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width());
        QCOMPARE(form.Button1->text(), QStringLiteral("Start"));
        QCOMPARE(form.Button2->text(), QStringLiteral("Exit"));
        QCOMPARE(form.Button2->palette().color(QPalette::ButtonText), QColor(Qt::red));
        QCOMPARE(form.Button3->geometry(), QRect(120, 1, 40, 17));
        QCOMPARE(form.Button4->geometry(), QRect(120, 17, 40, 17));
        QCOMPARE(form.PanelBottom->geometry(), QRect(0, 36, 244, 243));
        QCOMPARE(form.P23->geometry(), QRect(122, 62, 60, 60));
        QCOMPARE(form.P44->geometry(), QRect(182, 182, 60, 60));
        QVERIFY(!form.gameRunning());

        QCOMPARE(captions(form), SolvedCaptions);
        QCOMPARE(visibleCells(form).size(), 15);
        QVERIFY(!form.P44->isVisibleTo(&form));
        for (int i = 8; i <= 23; ++i)
            QVERIFY(form.cellAt(i)->isEnabled());
        QCOMPARE(form.P14->palette().color(QPalette::Window), QColor(0, 255, 0));
        QCOMPARE(form.P21->palette().color(QPalette::Window), QColor(255, 255, 0));
        QCOMPARE(form.P34->palette().color(QPalette::Window), QColor(0, 255, 255));
        QCOMPARE(form.P43->palette().color(QPalette::Window), QColor(255, 0, 255));
    }

    void contextMenuHasFiveItemsInOrder()
    {
        TForm1 form;
        QStringList items;
        for (QAction *a : form.PopupMenu1->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items, (QStringList{"スタート", "Top10を表示", "Information", "-", "終了"}));
        QCOMPARE(form.PopupMenu1->actions().at(3), form.N2);
    }

    void rightClickAnywhereOpensTheMenu()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.P32->setEnabled(false);
        const QList<QWidget *> targets = {form.P11, form.P32, form.Button1, form.Button2, form.Label1,
                                          form.Label2, form.PanelTop, form.PanelBottom, &form};
        for (QWidget *target : targets) {
            const QPoint at = target->rect().center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
            QApplication::sendEvent(target, &event);
            QVERIFY2(form.PopupMenu1->isVisible(), qPrintable(target->objectName()));
            form.PopupMenu1->hide();
        }
    }

    void slidesUnderTheMouse()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QTest::mouseClick(form.P43, Qt::LeftButton);
        QCOMPARE(form.P44->text(), QStringLiteral("15"));
        QCOMPARE(form.P43->text(), QString());
        QVERIFY(form.P44->isVisible());
        QVERIFY(!form.P43->isVisible());
        QCOMPARE(form.P44->palette().color(QPalette::Window), QColor(255, 0, 255));

        QTest::mouseClick(form.P44, Qt::LeftButton);
        QCOMPARE(captions(form), SolvedCaptions);
        QVERIFY(!form.P44->isVisible());
        QVERIFY(form.P43->isVisible());

        // A tile in neither the gap's row nor its column: nothing at all changes.
        const QStringList shown = visibleCells(form);
        QTest::mouseClick(form.P11, Qt::LeftButton);
        QTest::mouseClick(form.P22, Qt::LeftButton);
        QCOMPARE(captions(form), SolvedCaptions);
        QCOMPARE(visibleCells(form), shown);

        // A right button or a press that leaves the cell is no click.
        QTest::mouseClick(form.P43, Qt::RightButton);
        QCOMPARE(captions(form), SolvedCaptions);
        QTest::mousePress(form.P43, Qt::LeftButton);
        QTest::mouseRelease(form.P43, Qt::LeftButton, {}, QPoint(-5, -5));
        QCOMPARE(captions(form), SolvedCaptions);

        // A disabled cell takes no clicks.
        form.P43->setEnabled(false);
        QTest::mouseClick(form.P43, Qt::LeftButton);
        QCOMPARE(captions(form), SolvedCaptions);
    }

    void exitEndsTheProgramAndWritesNothing()
    {
        TForm1 form;
        form.show();
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        form.Exit1->trigger();
        QCOMPARE(seams.terminations, 2);
        QVERIFY(!QFileInfo::exists(form.RankFileName.path));
    }

    void keyboardStartsOnStartAndTabsThroughTheButtons()
    {
        TForm1 form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), form.Button1);

        QSignalSpy start(form.Button1, &QPushButton::clicked);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(start.size(), 1);

        // The game takes the keyboard to the board, where a stray Space or Enter
        // deals nothing; Tab goes on to Start and through the buttons.
        QList<QWidget *> order;
        for (int i = 0; i < 5; ++i) {
            order << QApplication::focusWidget();
            if (i == 0) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QCOMPARE(start.size(), 1);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order, (QList<QWidget *>{form.PanelBottom, form.Button1, form.Button2, form.Button3, form.Button4}));
        QCOMPARE(QApplication::focusWidget(), form.PanelBottom);
    }

    // A player of the mouse sees the window as it always was: Start keeps its
    // focused look while the board has the focus. Once a key is pressed the
    // board's frame shows where the keys go, and Start looks unfocused; a click
    // hides the frame again.
    void theBoardShowsTheFocusOnceAKeyIsPressed()
    {
        TForm1 form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto *frame = form.findChild<FocusFrame *>();
        QVERIFY(frame);
        const QImage focusedStart = form.Button1->grab().toImage();

        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), form.PanelBottom);
        QVERIFY(!frame->isVisible());
        QCOMPARE(form.Button1->grab().toImage(), focusedStart);
        const QImage board = form.grab(form.PanelBottom->geometry()).toImage();

        QTest::keyClick(form.PanelBottom, Qt::Key_G);
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->geometry(), form.PanelBottom->geometry());
        QVERIFY(form.Button1->grab().toImage() != focusedStart);
        // The frame lies on the board's edge, over the cells, and leaves their middles.
        const QImage framed = form.grab(form.PanelBottom->geometry()).toImage();
        const QColor highlight = form.palette().color(QPalette::Highlight);
        QCOMPARE(framed.pixelColor(1, framed.height() / 2), highlight);
        QCOMPARE(framed.pixelColor(framed.width() / 2, framed.height() - 2), highlight);
        QCOMPARE(framed.pixelColor(framed.width() / 8, framed.height() / 8), board.pixelColor(board.width() / 8, board.height() / 8));

        // A click anywhere in the window hides it, and Start looks focused again.
        QTest::mouseClick(form.P11, Qt::LeftButton);
        QVERIFY(!frame->isVisible());
        QCOMPARE(form.Button1->grab().toImage(), focusedStart);
        // An arrow shows it; Tab to Start hides it with the board's focus.
        QTest::keyClick(form.PanelBottom, Qt::Key_Left);
        QVERIFY(frame->isVisible());
        QTest::keyClick(form.PanelBottom, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.Button1);
        QVERIFY(!frame->isVisible());

        // Start pressed by a key: the board takes the focus with its frame.
        QTest::keyClick(form.Button1, Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), form.PanelBottom);
        QVERIFY(frame->isVisible());
    }

    void fontsMapToJapaneseFonts()
    {
        TForm1 form;
        // Every Japanese character that the program's texts use must draw.
        const QString japanese = QStringLiteral("スタート表示終了時刻間経過しましたこのソフトは対応"
                                                "ていませんプログラム！");
        for (QWidget *w : QList<QWidget *>{&form, form.Label1, form.PopupMenu1}) {
            const QFontMetrics metrics(w->font());
            for (QChar c : japanese)
                QVERIFY2(metrics.inFont(c), qPrintable(QFontInfo(w->font()).family() + QLatin1Char(' ') + c));
        }
        QCOMPARE(QFontInfo(form.font()).family(), QStringLiteral("IPAPGothic"));
        QVERIFY(QStringList({"RocknRoll One", "M PLUS 1"}).contains(QFontInfo(form.P11->font()).family()));
        QVERIFY(QFontMetrics(form.P11->font()).inFont(QChar(0x30B9)));

        QCOMPARE(form.font().pixelSize(), 12);
        QCOMPARE(form.Label2->font().pixelSize(), 16);
        QVERIFY(form.Label2->font().bold());
        QCOMPARE(form.P11->font().pixelSize(), 37);
        QVERIFY(form.P11->font().bold());
        QCOMPARE(form.PopupMenu1->font().pixelSize(), 12);
    }

    // The colour each look of a cell is painted in; the gap's is the palette's button face.
    void colourValues()
    {
        QCOMPARE(cellColour(CellColour::Lime), QColor(0, 255, 0));
        QCOMPARE(cellColour(CellColour::Yellow), QColor(255, 255, 0));
        QCOMPARE(cellColour(CellColour::Aqua), QColor(0, 255, 255));
        QCOMPARE(cellColour(CellColour::Fuchsia), QColor(255, 0, 255));
        QCOMPARE(cellColour(CellColour::ButtonFace), QApplication::palette().color(QPalette::Button));
    }

    // An error ends the handler it rises in: one box, and the program goes on.
    void errorsInHandlersAreReportedAndTheLoopGoesOn()
    {
        TForm1 form;
        form.show();

        // A cell: a caption that is not a number stops the recolouring.
        setBoard(form, "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 _");
        form.P11->setText(QStringLiteral("x"));
        QTest::mouseClick(form.P43, Qt::LeftButton);
        QCOMPARE(seams.boxes, QStringList{"Tilvaro|'x' は整数ではありません。"});
        form.P11->setText(QStringLiteral("1"));
        QTest::mouseClick(form.P44, Qt::LeftButton);
        QCOMPARE(captions(form), SolvedCaptions);

        // A button and a menu command: Start with a seed that cannot be had.
        int seeds = 0;
        form.timeOfDay = [&seeds]() -> std::chrono::nanoseconds {
            ++seeds;
            throw std::runtime_error("No seed.");
        };
        seams.boxes.clear();
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(seams.boxes, QStringList{"Tilvaro|No seed."});
        // The same menu item twice through the open menu: an error must not leave
        // the menu unable to run it again. The item is chosen by Enter, which every
        // Qt release honours (a synthesized click on an open menu does not trigger
        // on Qt 6.8); the real mouse on the menu is the display tests'.
        const auto chooseStart = [&form] {
            form.PopupMenu1->popup(form.mapToGlobal(QPoint(40, 80)));
            QVERIFY(QTest::qWaitForWindowExposed(form.PopupMenu1));
            form.PopupMenu1->setActiveAction(form.N1);
            QTest::keyClick(form.PopupMenu1, Qt::Key_Return);
            QTRY_VERIFY(!form.PopupMenu1->isVisible());
        };
        for (int i = 0; i < 2 && !QTest::currentTestFailed(); ++i)
            chooseStart();
        QCOMPARE(seeds, 3);
        QCOMPARE(seams.boxes.size(), 3);
        form.timeOfDay = [] { return std::chrono::nanoseconds(1); };
        chooseStart();
        QVERIFY(!QTest::currentTestFailed() && form.gameRunning());
        QCOMPARE(seams.boxes.size(), 3);

        // A tick: the clock text does not read, the tick ends, the timer goes on.
        seams.boxes.clear();
        form.Label2->setText(QStringLiteral("x:00:00:0"));
        QTRY_COMPARE(seams.boxes.value(0), QStringLiteral("Tilvaro|'x' は整数ではありません。"));
        QVERIFY(form.gameRunning());
        form.Label2->setText(QStringLiteral("0:00:00:0"));
        QTRY_COMPARE(form.Label2->text(), QStringLiteral("0:00:00:2"));
    }
};

TILVARO_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
