// A game in the main window: Start, the clock, the finish.

#include "main.h"
#include "lank.h"
#include "access/announcer.h"
#include "platform/application.h"
#include "platform/messagebox.h"
#include "platform/panel.h"
#include "platform/ticktimer.h"
#include "boardhelpers.h"
#include "dialoghelpers.h"
#include "filehelpers.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <memory>

namespace {
int enabledCells(const TForm1 &form)
{
    int n = 0;
    for (int i = 8; i <= 23; ++i)
        n += form.cellAt(i)->isEnabled();
    return n;
}

const QStringList Solved = SolvedCaptions;
const char *OneMoveLeft = "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 _ 15";

QColor colourOfTile(int tile)
{
    if (tile <= 4)
        return QColor(0, 255, 0);
    if (tile <= 8)
        return QColor(255, 255, 0);
    if (tile <= 12)
        return QColor(0, 255, 255);
    return QColor(255, 0, 255);
}

// A clock the test moves by hand, for the window's timer.
struct FakeClock
{
    std::chrono::nanoseconds now{std::chrono::seconds(7)};
    void attachTo(TForm1 &form) { form.Timer1->setClock([this] { return now; }); }
};
} // namespace

class TestGame : public QObject
{
    Q_OBJECT

    struct Box
    {
        QString title, text, clockWhileShown;
        bool timerWhileShown = true;
    };
    QList<Box> boxes;
    int terminations = 0;
    TForm1 *current = nullptr;
    // Each test's window, made anew.
    std::unique_ptr<TForm1> form;
    // A finish opens the Top 10; here it is pressed OK at once, its file kept aside.
    std::unique_ptr<QTemporaryDir> rankDir;
    QTimer top10Closer;
    int top10Shown = 0;

private slots:
    void init()
    {
        boxes.clear();
        terminations = 0;
        setMessageBoxHandler([this](const QString &title, const QString &text) {
            boxes << Box{title, text, current ? current->Label2->text() : QString(),
                         current && current->Timer1->isEnabled()};
        });
        Application::setTerminateHandler([this] { ++terminations; });
        form = std::make_unique<TForm1>();
        rankDir = std::make_unique<QTemporaryDir>();
        form->RankFileName = rankFilePlaceIn(rankDir->path()); // not where the window chose
        top10Shown = 0;
        top10Closer.disconnect();
        connect(&top10Closer, &QTimer::timeout, this, [this] {
            if (auto *dialog = qobject_cast<TForm2 *>(QApplication::activeModalWidget())) {
                ++top10Shown;
                dialog->Close();
            }
        });
        top10Closer.start(5);
    }

    void cleanup()
    {
        setMessageBoxHandler({});
        Application::setTerminateHandler({});
        current = nullptr;
        top10Closer.stop();
        form.reset();
        rankDir.reset();
    }

    void startDealsANewGame()
    {
        form->show();
        QTest::mouseClick(form->Button1, Qt::LeftButton);

        QStringList tiles = captions(*form).mid(0, 15);
        QVERIFY(captions(*form).at(15).isEmpty());
        for (int i = 8; i <= 22; ++i) {
            Panel *cell = form->cellAt(i);
            QVERIFY(cell->isVisible());
            QCOMPARE(cell->palette().color(QPalette::Window), colourOfTile(cell->text().toInt()));
        }
        std::sort(tiles.begin(), tiles.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        QCOMPARE(tiles, Solved.mid(0, 15));
        QVERIFY(!form->P44->isVisible());
        QCOMPARE(enabledCells(*form), 16);
        QCOMPARE(form->Label2->text(), QStringLiteral("0:00:00:0"));
        QVERIFY(form->gameRunning());

        // The menu's "スタート" is the same command.
        form->Label2->setText(QStringLiteral("0:00:05:0"));
        form->N1->trigger();
        QCOMPARE(form->Label2->text(), QStringLiteral("0:00:00:0"));
    }

    void startDuringAGameStartsAgainFromZero()
    {
        form->Button1Click();
        form->Label2->setText(QStringLiteral("0:03:12:7"));
        setBoard(*form, OneMoveLeft);
        form->Button1Click();
        QCOMPARE(form->Label2->text(), QStringLiteral("0:00:00:0"));
        QVERIFY(form->gameRunning());
        QVERIFY(captions(*form).at(15).isEmpty());
        form->Timer1Timer();
        QCOMPARE(form->Label2->text(), QStringLiteral("0:00:00:1"));
    }

    // Ticks that fell due while the program was held up belong to the game being
    // left: the new one starts from zero and counts on the old period.
    void startDropsTheOldGamesOverdueTicks()
    {
        using namespace std::chrono_literals;
        FakeClock clock;
        clock.attachTo(*form);
        form->Button1Click();
        clock.now += 2050ms; // held up for twenty ticks and a half
        form->Button1Click();
        QCOMPARE(form->Label2->text(), QStringLiteral("0:00:00:0"));
        form->Timer1->deliverDueTicks();
        QCOMPARE(form->Label2->text(), QStringLiteral("0:00:00:0"));
        clock.now += 50ms; // the old period: the next tick is due 50 ms after the Start
        form->Timer1->deliverDueTicks();
        QCOMPARE(form->Label2->text(), QStringLiteral("0:00:00:1"));
    }

    // The finish time is the time played up to the solving click, also when the
    // ticks of the last moments have not been delivered yet.
    void solvingClickCountsTheTicksAlreadyDue()
    {
        using namespace std::chrono_literals;
        form->show();
        FakeClock clock;
        clock.attachTo(*form);
        form->Button1Click();
        setBoard(*form, OneMoveLeft);
        clock.now += 3050ms;
        QTest::mouseClick(form->P44, Qt::LeftButton);
        QVERIFY(!form->gameRunning());
        QCOMPARE(form->Label2->text(), QStringLiteral("0:00:03:0"));
        clock.now += 1s;
        form->Timer1->deliverDueTicks();
        QCOMPARE(form->Label2->text(), QStringLiteral("0:00:03:0"));
    }

    // T tells the time played up to the key, also when the ticks of the last
    // moments have not been delivered yet; the clock runs on.
    void timeKeyCountsTheTicksAlreadyDue()
    {
        using namespace std::chrono_literals;
        form->show();
        FakeClock clock;
        clock.attachTo(*form);
        form->Button1Click();
        clock.now += 3050ms;
        QTest::keyClick(form.get(), Qt::Key_T);
        QCOMPARE(form->announcer().lastLine(), QStringLiteral("Time: 3.0 seconds."));
        QCOMPARE(form->Label2->text(), QStringLiteral("0:00:03:0"));
        QVERIFY(form->Timer1->isEnabled());
    }

    // Every Start reseeds the generator from the time of day, all of its bits: the
    // same time deals the same board, and a nanosecond later, or 2^32 later (the
    // same lower half), or 2^62 later (one bit of the upper half), another.
    void startReseedsTheDealFromTheWholeTime()
    {
        const auto dealAt = [this](std::int64_t nanoseconds) {
            form->timeOfDay = [nanoseconds] { return std::chrono::nanoseconds(nanoseconds); };
            form->Button1Click();
            return captions(*form);
        };
        const std::int64_t now = 1798761600123456789; // 2027-01-01, in nanoseconds
        const QStringList first = dealAt(now);
        for (const std::int64_t later : {now + 1, now + (std::int64_t(1) << 32), now + (std::int64_t(1) << 62)})
            QVERIFY2(dealAt(later) != first, qPrintable(QString::number(later)));
        QCOMPARE(dealAt(now), first);
    }

    void solvingTheBoardEndsTheGame()
    {
        form->show();
        form->Button1Click();
        setBoard(*form, "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 _ 14 15");
        form->Label2->setText(QStringLiteral("0:01:23:4"));

        // A move that leaves the board unsolved changes nothing else.
        QTest::mouseClick(form->P41, Qt::LeftButton);
        QCOMPARE(captions(*form).mid(12), (QStringList{"", "13", "14", "15"}));
        QVERIFY(form->gameRunning());
        QCOMPARE(enabledCells(*form), 16);

        QTest::mouseClick(form->P44, Qt::LeftButton);
        QCOMPARE(top10Shown, 1); // the finish time was placed
        QCOMPARE(captions(*form).mid(12), (QStringList{"13", "14", "15", ""}));
        QVERIFY(!form->gameRunning());
        QCOMPARE(enabledCells(*form), 0);
        QCOMPARE(form->Label2->text(), QStringLiteral("0:01:23:4"));

        // The frozen board takes no clicks.
        QTest::mouseClick(form->P43, Qt::LeftButton);
        QCOMPARE(captions(*form), Solved);

        // Start plays again.
        form->Button1Click();
        QCOMPARE(enabledCells(*form), 16);
        QVERIFY(form->gameRunning());
        QCOMPARE(form->Label2->text(), QStringLiteral("0:00:00:0"));
        setBoard(*form, OneMoveLeft);
        QTest::mouseClick(form->P44, Qt::LeftButton);
        QCOMPARE(captions(*form), Solved);
        QVERIFY(!form->gameRunning());
    }

    // Before the first Start the board is a warm-up: solving it ends nothing.
    void warmUpBoardEndsNothing()
    {
        form->show();
        QTest::mouseClick(form->P43, Qt::LeftButton);
        QTest::mouseClick(form->P44, Qt::LeftButton);
        QCOMPARE(captions(*form), Solved);
        QCOMPARE(enabledCells(*form), 16);
        QVERIFY(!form->gameRunning());
        QCOMPARE(form->Label2->text(), QStringLiteral("0:00:00:0"));
        QVERIFY(boxes.isEmpty());
    }

    void tenHoursEndTheProgram()
    {
        current = form.get();
        form->Button1Click();
        form->Label2->setText(QStringLiteral("9:59:59:8"));
        form->Timer1Timer();
        QCOMPARE(form->Label2->text(), QStringLiteral("9:59:59:9"));
        QVERIFY(boxes.isEmpty());

        form->Timer1Timer();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("エラー"));
        QCOMPARE(boxes[0].text, QStringLiteral("10時間経過しました！\r\rこのソフトは経過時間が\r"
                                               "10時間以上には対応していません\r\rプログラムを終了します"));
        QCOMPARE(boxes[0].clockWhileShown, QStringLiteral("9:59:59:9"));
        QVERIFY(!boxes[0].timerWhileShown);
        QCOMPARE(terminations, 1);
        QVERIFY(!form->gameRunning());
        QVERIFY(!QFileInfo::exists(form->RankFileName.path));
    }

    // A running clock goes on counting while the dialog of a command is open, and
    // the board stays as it was: each command by its button and its menu item.
    void clockCountsWhileADialogIsOpen_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("dialogClass");
        QTest::newRow("Top10") << "Button3" << "TForm2";
        QTest::newRow("Top10を表示") << "N101" << "TForm2";
        QTest::newRow("Inf") << "Button4" << "TForm3";
        QTest::newRow("Information") << "Information1" << "TForm3";
    }

    void clockCountsWhileADialogIsOpen()
    {
        QFETCH(QString, control);
        QFETCH(QString, dialogClass);
        top10Closer.stop(); // this test closes the dialog itself
        form->show();
        form->Button1Click();
        const QStringList board = captions(*form);
        auto *command = form->findChild<QObject *>(control);
        QVERIFY(command);
        QVERIFY(withModalDialog<ModalForm>(this, [&] {
            if (auto *button = qobject_cast<QAbstractButton *>(command))
                QTest::mouseClick(button, Qt::LeftButton);
            else
                qobject_cast<QAction *>(command)->trigger();
        }, [&](ModalForm *dialog) {
            QCOMPARE(dialog->metaObject()->className(), dialogClass);
            QTRY_VERIFY(form->Label2->text() >= QLatin1String("0:00:00:3"));
            dialog->Close();
        }));
        QVERIFY(form->gameRunning());
        QCOMPARE(captions(*form), board);
    }
};

TILVARO_TEST_MAIN(TestGame)
#include "test_game.moc"
