// The Top 10: the dialog, the view command, and a finish taking its rank, driven
// through the real windows.

#include "lank.h"
#include "main.h"
#include "access/announcer.h"
#include "platform/application.h"
#include "platform/edit.h"
#include "platform/handler.h"
#include "platform/messagebox.h"
#include "platform/panel.h"
#include "platform/picture.h"
#include "platform/speedbutton.h"
#include "platform/ticktimer.h"
#include "boardhelpers.h"
#include "dialoghelpers.h"
#include "rankhelpers.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

using namespace std::chrono_literals;

const char *OneMoveLeft = "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 _ 15";

// Ten entries, each a minute slower than the one above: rank k at 0:0k:00:0.
RankTable minutesTable()
{
    RankTable table;
    for (int k = 1; k <= 10; ++k) {
        table[2 * k - 2] = QStringLiteral("P%1").arg(k);
        table[2 * k - 1] = QStringLiteral("0:%1:00:0").arg(k, 2, 10, QLatin1Char('0'));
    }
    return table;
}

// What a dialog showed: its fields, which name field was writable, the labels
// under the table, and where the focus was when it opened.
struct Shown
{
    RankTable fields;
    QList<int> writable;
    bool yourTimeShown = false;
    QString yourTime;
    QString focus;
    int newEntryRank = -1; // the rank of the entry that OK saves, 0 for none
};

Shown shownBy(TForm2 *dialog)
{
    Shown shown;
    shown.fields = dialog->fieldTexts();
    shown.newEntryRank = dialog->newEntryRank;
    for (int n = 1; n <= 20; ++n)
        if (!dialog->field(n)->isReadOnly())
            shown.writable << n;
    shown.yourTimeShown = dialog->Label13->isVisibleTo(dialog);
    if (dialog->Label14->isVisibleTo(dialog) != shown.yourTimeShown)
        shown.yourTime = QStringLiteral("<Label13 and Label14 differ>");
    else if (shown.yourTimeShown)
        shown.yourTime = dialog->Label14->text();
    if (QApplication::focusWidget())
        shown.focus = QApplication::focusWidget()->objectName();
    return shown;
}

// Types a text into a field as an input method does: one committed string.
void typeByInputMethod(QWidget *field, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(field, &commit);
}

} // namespace

class TestTop10 : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    ShownMainWindow window;
    std::unique_ptr<TForm1> &form = window.form;
    QStringList &boxes = window.boxes;

    // Runs `command`; when it opens the Top-10 dialog, `act` gets the dialog
    // (by default OK is pressed). Returns whether the dialog showed and closed.
    bool withDialog(const std::function<void()> &command, const std::function<void(TForm2 *)> &act = {})
    {
        return withModalDialog<TForm2>(this, command, act ? act : pressOk);
    }

    static void pressOk(TForm2 *dialog) { QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton); }

    // A game one move from solved, finished by a click at this clock text.
    void finishAt(const QString &clock)
    {
        form->Button1Click();
        setBoard(*form, OneMoveLeft);
        form->Label2->setText(clock);
        QTest::mouseClick(form->P44, Qt::LeftButton);
    }

    QStringList filesInDir() const { return filesIn(dir->path()); }

    // Where the window reads and saves its Top 10.
    RankFilePlace &place() { return form->RankFileName; }
    QString rankFile() const { return form->RankFileName.path; }

    Shown finishAndLook(const QString &clock)
    {
        Shown shown;
        const bool opened = withDialog([&] { finishAt(clock); }, [&](TForm2 *dialog) {
            shown = shownBy(dialog);
            pressOk(dialog);
        });
        if (!opened)
            shown.focus = QStringLiteral("<no dialog>");
        return shown;
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        window.open();
        place() = rankFilePlaceIn(dir->path()); // the window chose the data folder of a build-tree copy
    }

    void cleanup()
    {
        InjectedRankFileFault = {};
        RankFileLockWait = 10s;
        window.close();
        dir.reset();
    }

    void dialogLooksAsLaidOut()
    {
        QPointer<TForm2> seen;
        QVERIFY(withDialog([&] { form->Button3Click(); }, [&](TForm2 *dialog) {
            seen = dialog;
            QStringList names;
            for (QObject *c : dialog->Components())
                names << c->objectName();
            QStringList expected{"Panel1", "Image1", "Bevel1", "Label1", "Label2"};
            for (int k = 3; k <= 12; ++k)
                expected << QStringLiteral("Label%1").arg(k);
            expected << "Label14" << "Label13" << "SpeedButton1";
            for (int n = 1; n <= 20; ++n)
                expected << QStringLiteral("Edit%1").arg(n);
            QCOMPARE(names, expected);

            QCOMPARE(dialog->size(), QSize(252, 303));
            QVERIFY(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
            QVERIFY(dialog->isModal());
            QCOMPARE(dialog->parentWidget(), form.get());
            QCOMPARE(dialog->frameGeometry().center(), form->frameGeometry().center());
            QCOMPARE(dialog->Image1->geometry(), QRect(1, 1, 250, 301));
            QCOMPARE(dialog->Image1->picture().size(), QSize(139, 238));
            QCOMPARE(dialog->Bevel1->geometry(), QRect(160, 255, 60, 35));
            QCOMPARE(dialog->SpeedButton1->geometry(), QRect(165, 260, 50, 25));
            QCOMPARE(dialog->SpeedButton1->text(), QStringLiteral("OK"));
            QCOMPARE(dialog->Label13->text(), QStringLiteral("Your Time "));
            QCOMPARE(dialog->Label14->palette().color(QPalette::WindowText), QColor(0, 0, 255));
            QCOMPARE(dialog->Edit7->geometry(), QRect(40, 96, 120, 20));
            QCOMPARE(dialog->Edit20->geometry(), QRect(170, 228, 50, 20));
            QCOMPARE(dialog->Label12->pos(), QPoint(23, 232));
            // Every text shows whole in the substitute font.
            for (QLabel *label : dialog->findChildren<QLabel *>())
                if (label != dialog->Panel1)
                    QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(),
                             qPrintable(label->objectName()));
            for (int n = 2; n <= 20; n += 2)
                QVERIFY(QFontMetrics(dialog->field(n)->font()).horizontalAdvance(QStringLiteral("9:59:59:9")) < 46);

            QCOMPARE(dialog->fieldTexts(), defaultRankTable());
            for (int n = 1; n <= 20; ++n) {
                QVERIFY(dialog->field(n)->isReadOnly());
                QCOMPARE(dialog->field(n)->palette().color(QPalette::Base), QColor(212, 208, 200));
            }
            QVERIFY(!dialog->Label13->isVisibleTo(dialog));
            QVERIFY(!dialog->Label14->isVisibleTo(dialog));

            // Each rank's label stands level with its row: the middles of the
            // label and of the name field on one line.
            for (int k = 1; k <= 10; ++k) {
                auto *label = qobject_cast<QLabel *>(dialog->Components().at(4 + k));
                QCOMPARE(label->geometry().center().y(), dialog->field(2 * k - 1)->geometry().center().y());
            }

            // The focus starts in Edit1; Tab visits the ten name fields, then OK,
            // never a time field; a click on OK would not take it.
            QCOMPARE(QApplication::focusWidget(), dialog->Edit1);
            QStringList visited;
            for (int i = 0; i < 11; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                visited << QApplication::focusWidget()->objectName();
            }
            QCOMPARE(visited, (QStringList{"Edit3", "Edit5", "Edit7", "Edit9", "Edit11", "Edit13", "Edit15",
                                           "Edit17", "Edit19", "SpeedButton1", "Edit1"}));
            QCOMPARE(dialog->SpeedButton1->focusPolicy(), Qt::TabFocus);
            QVERIFY(!dialog->Edit1->hasSelectedText());

            // No key in a name field presses OK or closes the dialog: there is no
            // default and no cancel button.
            for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space})
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            QVERIFY(dialog->isVisible());
            // Esc says how the dialog closes instead.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QCOMPARE(dialog->announcer().lastLine(), QStringLiteral("Tab to OK, then press Space to close."));
            // OK, reached by Backtab, is pressed by Space; Esc there does nothing.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), dialog->SpeedButton1);
            QTest::keyClick(dialog->SpeedButton1, Qt::Key_Escape);
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->announcer().lastLine(), QStringLiteral("Press Space to close."));
            QTest::keyClick(dialog->SpeedButton1, Qt::Key_Space);
            QVERIFY(!dialog->isVisible());
        }));
        QTRY_VERIFY(seen.isNull()); // released once closed
        QVERIFY(!QFile::exists(rankFile()));
        QVERIFY(boxes.isEmpty());
    }

    // Viewing shows the file as it is and never writes it.
    void viewShowsTheFileAndWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<RankTable>("shown");
        QTest::newRow("a table") << rankFileBytesFromValues(minutesTable()) << minutesTable();
        QTest::newRow("a 0-byte file: every field empty") << QByteArray() << RankTable();
        RankTable undecodable = minutesTable();
        undecodable[0] = QString(QChar(char16_t(RankFileByteEscape + 0x80))) + QStringLiteral("ab");
        QTest::newRow("a byte no text decodes to") << rankFileBytesFromValues(undecodable) << undecodable;
        QTest::newRow("more than twenty lines") << rankFileBytesFromValues(minutesTable()) + fileOf({"ii"})
                                                << minutesTable();
    }

    void viewShowsTheFileAndWritesNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(RankTable, shown);
        put(rankFile(), file);
        RankTable seen;
        bool holdsNewEntry = true;
        QVERIFY(withDialog([&] { QTest::mouseClick(form->Button3, Qt::LeftButton); },
                           [&](TForm2 *dialog) {
                               seen = dialog->fieldTexts();
                               holdsNewEntry = dialog->holdsNewEntry();
                               pressOk(dialog);
                           }));
        QCOMPARE(seen, shown);
        QVERIFY(!holdsNewEntry);
        QCOMPARE(contents(rankFile()), file);
        QVERIFY(boxes.isEmpty());
    }

    // Without a mouse: Enter in the new entry's name field does what OK does, and
    // so does Enter on OK, reached by Tab after the ten names; in another field
    // Enter saves nothing and says how to. The save is told before the dialog
    // closes, by the main window.
    void aRecordIsSavedByKeysAlone_data()
    {
        QTest::addColumn<QString>("clock");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("rank");
        QTest::newRow("Enter in the name field") << "0:00:30:0" << 0 << Qt::KeyboardModifiers() << 1;
        QTest::newRow("keypad Enter in the name field") << "0:00:30:0" << 0 << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1;
        QTest::newRow("Enter on OK") << "0:00:30:0" << 10 << Qt::KeyboardModifiers() << 1;
        QTest::newRow("Enter in rank 2's field, Tab to it") << "0:01:30:0" << 1 << Qt::KeyboardModifiers() << 2;
    }

    void aRecordIsSavedByKeysAlone()
    {
        QFETCH(QString, clock);
        QFETCH(int, tabs);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, rank);
        WriteRankFile(place(), minutesTable());
        QString toldBeforeClosing;
        QVERIFY(withDialog([&] { finishAt(clock); }, [&](TForm2 *dialog) {
            Edit *name = dialog->field(2 * rank - 1);
            if (rank > 1) {
                // Enter in a field that is not the new entry's saves nothing.
                QTest::keyClick(dialog->Edit1, Qt::Key_Return);
                QVERIFY(dialog->isVisible());
                QCOMPARE(dialog->announcer().lastLine(), QStringLiteral("Tab to OK, then press Space to save."));
            }
            for (int i = 0; i < tabs; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(name, "Ann");
            QCOMPARE(QApplication::focusWidget(), tabs == 10 ? static_cast<QWidget *>(dialog->SpeedButton1) : name);
            // The dialog closes from the handler: what the main window says is
            // read as it begins to close.
            connect(dialog, &QDialog::finished, dialog, [&] { toldBeforeClosing = form->announcer().lastLine(); });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, modifiers);
            QVERIFY(!dialog->isVisible());
        }));
        QVERIFY(boxes.isEmpty());
        QCOMPARE(toldBeforeClosing, QStringLiteral("Saved: Ann, rank %1.").arg(rank));
        const RankTable saved = rankValuesFromFileBytes(contents(rankFile()));
        QCOMPARE(QStringList({saved[2 * rank - 2], saved[2 * rank - 1]}), (QStringList{"Ann", clock}));
    }

    // A screen reader hears a read-only name field as its whole entry, its name;
    // the new entry's field by its rank, then that it is the player's record or
    // entry. The view
    // opens with the whole table in one line.
    void namesTellTheirEntries()
    {
        const auto told = [](TForm2 *dialog) {
            QStringList said;
            for (int k = 1; k <= 10; ++k)
                said << dialog->field(2 * k - 1)->accessibleName() + u'|' + dialog->field(2 * k - 1)->accessibleDescription();
            return said;
        };
        put(rankFile(), rankFileBytesFromValues(minutesTable()));
        QStringList said;
        QVERIFY(withDialog([&] { finishAt(QStringLiteral("0:02:30:5")); }, [&](TForm2 *dialog) {
            said = told(dialog);
            pressOk(dialog);
        }));
        QCOMPARE(said.mid(0, 4), (QStringList{"Rank 1: P1, 1 minute 0.0.|", "Rank 2: P2, 2 minutes 0.0.|",
                                              "Name, rank 3|Your entry.", "Rank 4: P3, 3 minutes 0.0.|"}));
        QCOMPARE(said[9], QStringLiteral("Rank 10: P9, 9 minutes 0.0.|"));
        // Only a time faster than every one in the table is a record.
        QVERIFY(withDialog([&] { finishAt(QStringLiteral("0:00:30:0")); }, [&](TForm2 *dialog) {
            said = told(dialog);
            pressOk(dialog);
        }));
        QCOMPARE(said.mid(0, 2), (QStringList{"Name, rank 1|Your new record.", "Rank 2: P1, 1 minute 0.0.|"}));

        // The view: the defaults without a file, and empty texts in a file of 0 bytes.
        for (const bool empty : {false, true}) {
            if (empty)
                put(rankFile(), QByteArray());
            else
                QFile::remove(rankFile());
            QString opening;
            QVERIFY(withDialog([&] { form->Button3Click(); }, [&](TForm2 *dialog) {
                opening = toldWithWindow(dialog);
                said = told(dialog);
                pressOk(dialog);
            }));
            QCOMPARE(said[0], empty ? QStringLiteral("Rank 1: no name, no time.|") : QStringLiteral("Rank 1: free.|"));
            QCOMPARE(said[9], empty ? QStringLiteral("Rank 10: no name, no time.|") : QStringLiteral("Rank 10: free.|"));
            // The opening line leaves rank 1 to its field, which has the focus.
            QCOMPARE(opening.section(QLatin1Char('.'), 0, 0),
                     empty ? QStringLiteral("Rank 2: no name, no time") : QStringLiteral("Ranks 2 to 10: free"));
        }
    }

    // A whole game: the finish takes rank 1 with no file, the player types a
    // Japanese name, OK writes the scrambled CP932 file, and the next view shows it.
    void aFinishIsPlacedNamedAndSaved()
    {
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        setBoard(*form, OneMoveLeft);
        QTRY_VERIFY(form->Label2->text() >= QLatin1String("0:00:00:2"));
        QString clock;
        QVERIFY(withDialog([&] { QTest::mouseClick(form->P44, Qt::LeftButton); }, [&](TForm2 *dialog) {
            clock = form->Label2->text();
            QVERIFY(!form->gameRunning());
            const Shown shown = shownBy(dialog);
            QCOMPARE(shown.writable, QList<int>{1});
            QCOMPARE(shown.focus, QStringLiteral("Edit1"));
            QCOMPARE(shown.fields[0], QString());
            QCOMPARE(shown.fields[1], clock);
            QCOMPARE(dialog->Edit1->palette().color(QPalette::Base), QColor(Qt::white));
            QVERIFY(!shown.yourTimeShown);
            QCOMPARE(shown.newEntryRank, 1);
            QTest::keyClicks(dialog->Edit1, "Yamada ");
            typeByInputMethod(dialog->Edit1, QStringLiteral("山田"));
            pressOk(dialog);
        }));
        QVERIFY(boxes.isEmpty());
        QCOMPARE(form->Label2->text(), clock); // the finished game stays as it was
        QVERIFY(!form->P11->isEnabled());

        // The file: twenty scrambled lines; the name in CP932, "山田" being 8E 52 93 63.
        QByteArrayList expected{QByteArray("Yamada ") + QByteArray::fromHex("8E529363"), clock.toLatin1()};
        for (int k = 2; k <= 10; ++k)
            expected << "Nothing" << "9:59:59:9";
        QCOMPARE(contents(rankFile()), fileOf(expected));

        RankTable seen;
        QVERIFY(withDialog([&] { form->Button3Click(); }, [&](TForm2 *dialog) {
            seen = dialog->fieldTexts();
            pressOk(dialog);
        }));
        QCOMPARE(seen[0], QStringLiteral("Yamada 山田"));
        QCOMPARE(seen[1], clock);
    }

    // Where a finish goes in a stored table: rank k holds 0:0k:00:0.
    void placement_data()
    {
        QTest::addColumn<QString>("clock");
        QTest::addColumn<int>("rank"); // 0: none
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("faster than all: rank 1")
            << "0:00:59:9" << 1
            << QStringList{"", "0:00:59:9", "P1", "0:01:00:0", "P2", "0:02:00:0", "P3", "0:03:00:0", "P4", "0:04:00:0",
                           "P5", "0:05:00:0", "P6", "0:06:00:0", "P7", "0:07:00:0", "P8", "0:08:00:0", "P9", "0:09:00:0"};
        QTest::newRow("between 2 and 3: rank 3")
            << "0:02:30:0" << 3
            << QStringList{"P1", "0:01:00:0", "P2", "0:02:00:0", "", "0:02:30:0", "P3", "0:03:00:0", "P4", "0:04:00:0",
                           "P5", "0:05:00:0", "P6", "0:06:00:0", "P7", "0:07:00:0", "P8", "0:08:00:0", "P9", "0:09:00:0"};
        QTest::newRow("equal to rank 3: below it")
            << "0:03:00:0" << 4
            << QStringList{"P1", "0:01:00:0", "P2", "0:02:00:0", "P3", "0:03:00:0", "", "0:03:00:0", "P4", "0:04:00:0",
                           "P5", "0:05:00:0", "P6", "0:06:00:0", "P7", "0:07:00:0", "P8", "0:08:00:0", "P9", "0:09:00:0"};
        QTest::newRow("just before the tenth")
            << "0:09:59:9" << 10
            << QStringList{"P1", "0:01:00:0", "P2", "0:02:00:0", "P3", "0:03:00:0", "P4", "0:04:00:0", "P5", "0:05:00:0",
                           "P6", "0:06:00:0", "P7", "0:07:00:0", "P8", "0:08:00:0", "P9", "0:09:00:0", "", "0:09:59:9"};
        const QStringList stored{"P1", "0:01:00:0", "P2", "0:02:00:0", "P3", "0:03:00:0", "P4", "0:04:00:0",
                                 "P5", "0:05:00:0", "P6", "0:06:00:0", "P7", "0:07:00:0", "P8", "0:08:00:0",
                                 "P9", "0:09:00:0", "P10", "0:10:00:0"};
        QTest::newRow("equal to the tenth: none") << "0:10:00:0" << 0 << stored;
        QTest::newRow("slower than all: none") << "1:00:00:0" << 0 << stored;
    }

    void placement()
    {
        QFETCH(QString, clock);
        QFETCH(int, rank);
        QFETCH(QStringList, shown);
        WriteRankFile(place(), minutesTable());
        const QByteArray file = contents(rankFile());

        const Shown seen = finishAndLook(clock);
        QVERIFY(boxes.isEmpty());
        QCOMPARE(seen.fields, tableOf(shown));
        if (rank == 0) {
            QVERIFY(seen.writable.isEmpty());
            QVERIFY(seen.yourTimeShown);
            QCOMPARE(seen.yourTime, clock);
            QCOMPARE(seen.newEntryRank, 0);
            QCOMPARE(contents(rankFile()), file); // OK wrote nothing
            return;
        }
        QCOMPARE(seen.writable, QList<int>{2 * rank - 1});
        QVERIFY(!seen.yourTimeShown);
        QCOMPARE(seen.newEntryRank, rank);
        // OK with the name left empty stores "Nothing".
        shown[2 * rank - 2] = QStringLiteral("Nothing");
        QCOMPARE(contents(rankFile()), rankFileBytesFromValues(tableOf(shown)));
    }

    // A finish that makes no rank after one that made a rank: OK writes nothing,
    // not even the same table again.
    void aFinishWithoutARankAfterARankedOneWritesNothing()
    {
        WriteRankFile(place(), minutesTable());
        const Shown ranked = finishAndLook(QStringLiteral("0:00:30:0"));
        QVERIFY(ranked.writable == QList<int>{1});
        QCOMPARE(ranked.newEntryRank, 1);
        const QByteArray file = contents(rankFile());
        struct stat before {};
        QCOMPARE(stat(QFile::encodeName(rankFile()).constData(), &before), 0);

        const Shown unranked = finishAndLook(QStringLiteral("1:00:00:0"));
        QVERIFY(unranked.yourTimeShown);
        QCOMPARE(unranked.newEntryRank, 0);
        struct stat after {};
        QCOMPARE(stat(QFile::encodeName(rankFile()).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino); // a save puts a new file in place
        QCOMPARE(contents(rankFile()), file);
    }

    // An unreadable time that the search reaches ends the placing: one error box,
    // no dialog, nothing written, and the finished game plays again after Start.
    void unreadableStoredTimes_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("box"); // empty: the dialog shows
        RankTable damagedAbove = minutesTable();
        damagedAbove[1] = QStringLiteral("Nothing");
        QTest::newRow("damaged above the rank") << rankFileBytesFromValues(damagedAbove)
                                                << "Tilvaro|'Nothing' は時刻ではありません。";
        RankTable damagedBelow = minutesTable();
        damagedBelow[19] = QStringLiteral("bad");
        QTest::newRow("damaged below the rank") << rankFileBytesFromValues(damagedBelow) << "";
        RankTable noTenths = minutesTable();
        noTenths[3] = QStringLiteral("0:02:00"); // equal H:MM:SS, then no tenths digit
        QTest::newRow("tenths missing where they decide") << rankFileBytesFromValues(noTenths)
                                                          << "Tilvaro|'' は時刻ではありません。";
        RankTable colonTenths = minutesTable();
        colonTenths[3] = QStringLiteral("0:02:00::"); // the character after '9'
        QTest::newRow("a ':' where the tenths decide") << rankFileBytesFromValues(colonTenths)
                                                       << "Tilvaro|':' は時刻ではありません。";
        QTest::newRow("a 0-byte file") << QByteArray() << "Tilvaro|'' は時刻ではありません。";
    }

    void unreadableStoredTimes()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, box);
        put(rankFile(), file);
        const bool opened = withDialog([&] { finishAt(QStringLiteral("0:02:00:0")); });
        if (box.isEmpty()) {
            QVERIFY(opened);
            QVERIFY(boxes.isEmpty());
            return;
        }
        QVERIFY(!opened);
        QCOMPARE(boxes, QStringList{box});
        QVERIFY(form->findChildren<TForm2 *>().isEmpty()); // the placing made no dialog to hold the entry
        QCOMPARE(contents(rankFile()), file);
        QVERIFY(!form->gameRunning());
        QVERIFY(!form->P11->isEnabled());
        QCOMPARE(form->Label2->text(), QStringLiteral("0:02:00:0"));
        form->Button1Click();
        QVERIFY(form->gameRunning());
        QVERIFY(form->P11->isEnabled());
    }

    // A file that cannot be read ends the view and the placing before any dialog.
    void readFailureShowsNoDialog()
    {
        place().path = QStringLiteral("/proc/self/mem");
        const QString box = QStringLiteral("Tilvaro|Cannot read '/proc/self/mem': the disk could not be read or written.");
        QVERIFY(!withDialog([&] { QTest::mouseClick(form->Button3, Qt::LeftButton); }));
        QVERIFY(!withDialog([&] { finishAt(QStringLiteral("0:00:10:0")); }));
        QCOMPARE(boxes, (QStringList{box, box}));
    }

    // A save that fails keeps the dialog open with its fields; after the failure
    // Esc closes it without saving, and OK tries the whole save again.
    void failingSaveKeepsTheDialogAndOffersAWayOut()
    {
        place().path = dir->filePath(QStringLiteral("gone/tilrnk")); // a folder that is not there
        QVERIFY(withDialog([&] { finishAt(QStringLiteral("0:00:42:0")); }, [&](TForm2 *dialog) {
            QTest::keyClicks(dialog->Edit1, "Ann");
            QTest::keyClick(dialog->Edit1, Qt::Key_Escape); // no way out before a failure
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->announcer().lastLine(), QStringLiteral("Press Enter to save."));

            pressOk(dialog);
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(boxes[0].startsWith(QStringLiteral("Tilvaro|Cannot save '%1': ").arg(rankFile())),
                     qPrintable(boxes[0]));
            QVERIFY2(boxes[0].contains(QStringLiteral("Esc")), qPrintable(boxes[0]));
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->Edit1->text(), QStringLiteral("Ann"));
            QVERIFY(!dialog->Edit1->isReadOnly());
            QVERIFY(dialog->holdsNewEntry());

            // The folder comes back: another OK saves.
            QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("gone")));
            pressOk(dialog);
        }));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(rankValuesFromFileBytes(contents(rankFile()))[0], QStringLiteral("Ann"));

        // With the folder gone for good, Esc leaves after the failure, writing nothing.
        place().path = dir->filePath(QStringLiteral("still-gone/tilrnk"));
        boxes.clear();
        QVERIFY(withDialog([&] { finishAt(QStringLiteral("0:00:41:0")); }, [&](TForm2 *dialog) {
            pressOk(dialog);
            QVERIFY(dialog->isVisible());
            QTest::keyClick(dialog->Edit1, Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
        }));
        QCOMPARE(boxes.size(), 1);
        QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("still-gone"))));
    }

    // Two copies of the game in one folder finish one after the other, and both
    // dialogs are open before either saves: whichever saves second places its entry
    // in the table that the first one wrote, and both records stay.
    void twoCopiesKeepBothRecords_data()
    {
        QTest::addColumn<bool>("laterSavesFirst");
        QTest::newRow("the later finish saves first") << true;
        QTest::newRow("the earlier finish saves first") << false;
    }

    void twoCopiesKeepBothRecords()
    {
        QFETCH(bool, laterSavesFirst);
        TForm1 other; // the second copy, which finishes faster
        other.RankFileName = place(); // its window chose another place
        QVERIFY(withDialog([&] { finishAt(QStringLiteral("0:01:00:0")); }, [&](TForm2 *first) {
            QTest::keyClicks(first->Edit1, "Ann");
            // The first dialog keeps the second copy's window from input: its
            // handlers are called as its own clicks would.
            const bool opened = withDialog([&] {
                other.Button1Click();
                setBoard(other, OneMoveLeft);
                other.Label2->setText(QStringLiteral("0:00:50:0"));
                other.NumMove(other.P44);
            }, [&](TForm2 *second) {
                QCOMPARE(second->newEntryRank, 1); // the file is still as the first dialog read it
                if (!laterSavesFirst)
                    first->Button1Click();
                QTest::keyClicks(second->Edit1, "Bob");
                pressOk(second);
            });
            QVERIFY(opened);
            if (laterSavesFirst)
                pressOk(first);
        }));
        QVERIFY(boxes.isEmpty());
        QCOMPARE(rankValuesFromFileBytes(contents(rankFile())),
                 tableOf({"Bob", "0:00:50:0", "Ann", "0:01:00:0", "Nothing", "9:59:59:9", "Nothing", "9:59:59:9",
                          "Nothing", "9:59:59:9", "Nothing", "9:59:59:9", "Nothing", "9:59:59:9",
                          "Nothing", "9:59:59:9", "Nothing", "9:59:59:9", "Nothing", "9:59:59:9"}));
        QCOMPARE(filesInDir(), QStringList{"tilrnk"}); // the lock leaves nothing behind
    }

    // Another copy filled the table with faster times between the finish and OK:
    // nothing is written, one box says so, and the dialog closes.
    void aRecordOvertakenMeanwhileIsNotSaved()
    {
        const RankTable faster = tableOf({"A", "0:00:10:0", "B", "0:00:20:0", "C", "0:00:30:0", "D", "0:00:40:0",
                                          "E", "0:00:50:0", "F", "0:01:00:0", "G", "0:01:10:0", "H", "0:01:20:0",
                                          "I", "0:01:30:0", "J", "0:01:40:0"});
        QVERIFY(withDialog([&] { finishAt(QStringLiteral("0:01:45:0")); }, [&](TForm2 *dialog) {
            WriteRankFile(place(), faster);
            QTest::keyClicks(dialog->Edit1, "Ann");
            pressOk(dialog);
            QVERIFY(!dialog->isVisible());
        }));
        QCOMPARE(boxes, QStringList{"Tilvaro|Meanwhile another copy of Tilvaro changed the Top 10, and the time "
                                    "0:01:45:0 no longer makes it. The record is not saved."});
        QCOMPARE(contents(rankFile()), rankFileBytesFromValues(faster));
    }

    // A file that cannot be read at OK, or whose table cannot be searched, fails
    // the save: the dialog stays with the name typed, and Esc leaves it.
    void aFileUnreadableAtOkFailsTheSave_data()
    {
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<QString>("box");
        QTest::newRow("a file that cannot be read") << true << QString("': injected fault.\n");
        QTest::newRow("a time the search cannot read") << false << QString("'bad' は時刻ではありません。\n");
    }

    void aFileUnreadableAtOkFailsTheSave()
    {
        QFETCH(bool, readFails);
        QFETCH(QString, box);
        WriteRankFile(place(), minutesTable());
        QByteArray changed;
        QVERIFY(withDialog([&] { finishAt(QStringLiteral("0:00:30:0")); }, [&](TForm2 *dialog) {
            RankTable damaged = minutesTable();
            damaged[1] = QStringLiteral("bad");
            WriteRankFile(place(), damaged);
            changed = contents(rankFile());
            InjectedRankFileFault.readStep = readFails ? 1 : -1;
            QTest::keyClicks(dialog->Edit1, "Ann");
            pressOk(dialog);
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->Edit1->text(), QStringLiteral("Ann"));
            QTest::keyClick(dialog->Edit1, Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
        }));
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].contains(box) && boxes[0].contains(QStringLiteral("Esc")), qPrintable(boxes[0]));
        QCOMPARE(contents(rankFile()), changed);
    }

    // A save waits for the lock of another copy that is saving; held too long, it
    // fails the save, naming the lock's file, and OK saves once the lock is gone.
    void aSaveTakesTheLock()
    {
        const QString lockName = rankFile() + QStringLiteral(".lock");
        int otherCopy = open(QFile::encodeName(lockName).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(otherCopy >= 0);
        struct flock lock {}; // as a saving copy locks, on the lock file while there is no table
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        QCOMPARE(fcntl(otherCopy, F_OFD_SETLK, &lock), 0);
        RankFileLockWait = 50ms;
        QVERIFY(withDialog([&] { finishAt(QStringLiteral("0:00:30:0")); }, [&](TForm2 *dialog) {
            QTest::keyClicks(dialog->Edit1, "Ann");
            pressOk(dialog);
            QVERIFY(dialog->isVisible());
            QVERIFY(!QFile::exists(rankFile()));
            close(otherCopy);
            pressOk(dialog);
        }));
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].startsWith(QStringLiteral("Tilvaro|Cannot save '%1': '%2' is locked by another copy of Tilvaro, which is saving.\n")
                                         .arg(rankFile(), lockName)),
                 qPrintable(boxes[0]));
        QCOMPARE(rankValuesFromFileBytes(contents(rankFile()))[0], QStringLiteral("Ann"));
        QCOMPARE(filesInDir(), QStringList{"tilrnk"});
    }

    // The file deleted between the finish and OK: the entry takes rank 1 among the
    // default entries; the table the dialog showed is not written, nor an empty one.
    void aFileDeletedBeforeOkGivesRankOneAmongTheDefaults()
    {
        WriteRankFile(place(), minutesTable());
        QVERIFY(withDialog([&] { finishAt(QStringLiteral("0:02:30:0")); }, [&](TForm2 *dialog) {
            QVERIFY(!dialog->Edit5->isReadOnly()); // rank 3 in the table read
            QVERIFY(QFile::remove(rankFile()));
            QTest::keyClicks(dialog->Edit5, "Ann");
            pressOk(dialog);
        }));
        QVERIFY(boxes.isEmpty());
        RankTable expected = defaultRankTable();
        expected[0] = QStringLiteral("Ann");
        expected[1] = QStringLiteral("0:02:30:0");
        QCOMPARE(contents(rankFile()), rankFileBytesFromValues(expected));
    }

    // A real failure to put the new file in place keeps the dialog with its name;
    // the next OK saves.
    void aRealRenameFailureKeepsTheDialog()
    {
        QVERIFY(withDialog([&] { finishAt(QStringLiteral("0:00:30:0")); }, [&](TForm2 *dialog) {
            InjectedRankFileFault.atSaveStep = [&](int step) {
                if (step == 21)
                    QVERIFY(QDir().mkpath(rankFile() + QStringLiteral("/inside")));
            };
            QTest::keyClicks(dialog->Edit1, "Ann");
            pressOk(dialog);
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->Edit1->text(), QStringLiteral("Ann"));
            InjectedRankFileFault = {};
            QVERIFY(QDir(rankFile()).removeRecursively());
            pressOk(dialog);
        }));
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].startsWith(QStringLiteral("Tilvaro|Cannot save '%1': it is a folder.\n").arg(rankFile())),
                 qPrintable(boxes[0]));
        QCOMPARE(rankValuesFromFileBytes(contents(rankFile()))[0], QStringLiteral("Ann"));
        QCOMPARE(filesInDir(), QStringList{"tilrnk"});
    }

    // Once the new table is in place the save has happened: a folder sync that fails
    // after it is a warning that says the table was saved, the dialog closes, and the
    // table holds the entry once.
    void aSyncFailingAfterTheRenameIsASaveWithAWarning()
    {
        WriteRankFile(place(), minutesTable());
        InjectedRankFileFault.saveStep = 22;
        QString saved;
        QVERIFY(withDialog([&] { finishAt(QStringLiteral("0:00:30:0")); }, [&](TForm2 *dialog) {
            QTest::keyClicks(dialog->Edit1, "Ann");
            pressOk(dialog);
            QVERIFY(!dialog->isVisible());
            saved = dialog->savedLine;
        }));
        QCOMPARE(boxes, QStringList{QStringLiteral("Tilvaro|Saved to '%1', but the disk could not confirm it: injected fault.")
                                        .arg(rankFile())});
        QCOMPARE(saved, QStringLiteral("Saved: Ann, rank 1."));
        const RankTable table = rankValuesFromFileBytes(contents(rankFile()));
        QCOMPARE(table[0], QStringLiteral("Ann"));
        QCOMPARE(table[2], QStringLiteral("P1"));
        QCOMPARE(filesInDir(), QStringList{"tilrnk"});
    }

    // A save that failed after its table reached the file (the cut to size, written
    // in place) is recognised by the retry: the entry is not placed a second time.
    void aRetryRecognisesItsOwnWrite()
    {
        WriteRankFile(place(), minutesTable());
        QVERIFY(withDialog([&] { finishAt(QStringLiteral("0:00:30:0")); }, [&](TForm2 *dialog) {
            QTest::keyClicks(dialog->Edit1, "Ann");
            // The table reaches the file, and the save fails after it.
            InjectedRankFileFault.atSaveStep = [&](int step) {
                if (step == 21)
                    put(rankFile(), rankFileBytesFromValues(dialog->fieldTexts()));
            };
            InjectedRankFileFault.saveStep = 21;
            pressOk(dialog);
            QVERIFY(dialog->isVisible());
            InjectedRankFileFault = {};
            pressOk(dialog);
            QVERIFY(!dialog->isVisible());
            QCOMPARE(dialog->savedLine, QStringLiteral("Saved: Ann, rank 1."));
        }));
        QCOMPARE(boxes.size(), 1);
        const RankTable table = rankValuesFromFileBytes(contents(rankFile()));
        QCOMPARE(table[0], QStringLiteral("Ann"));
        QCOMPARE(table[2], QStringLiteral("P1"));
    }

    // A link that another user planted where the table is: OK says so in one box
    // that names the link, writes nothing, and the dialog stays until Esc.
    void anotherUsersLinkFailsTheSave()
    {
        if (geteuid() != 0)
            QSKIP("a link of another user can only be made as root");
        const QString target = dir->filePath(QStringLiteral("autostart.desktop"));
        QVERIFY(QFile::link(target, rankFile()));
        QCOMPARE(lchown(QFile::encodeName(rankFile()).constData(), 65534, 65534), 0);
        QVERIFY(withDialog([&] { finishAt(QStringLiteral("0:00:30:0")); }, [&](TForm2 *dialog) {
            QTest::keyClicks(dialog->Edit1, "Ann");
            pressOk(dialog);
            QVERIFY(dialog->isVisible());
            QTest::keyClick(dialog->Edit1, Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
        }));
        QCOMPARE(boxes, QStringList{QStringLiteral("Tilvaro|Cannot save '%1': it is a link of nobody's, who is neither "
                                                   "you nor the owner of its folder, so it is not followed.\nPress OK "
                                                   "to try again.\nPress Esc to close without saving.").arg(rankFile())});
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(filesInDir(), QStringList{"tilrnk"});
        QVERIFY(QFileInfo(rankFile()).isSymLink());
    }

    // A stored table that is too long to be written back with the new entry, even
    // with no name, is the file's fault: the box does not ask for another name.
    void aStoredTableTooLongIsTheFilesFault()
    {
        RankTable stored = minutesTable();
        stored[18] = QStringLiteral("x"); // rank 10: the shortest entry, dropped by the finish
        stored[19] = QStringLiteral("0:10:00:0");
        const qsizetype size = rankFileBytesFromValues(stored).size();
        stored[0] = QStringLiteral("a").repeated(RankFileSizeLimit - size + 2);
        for (qsizetype k = 1; k <= stored[0].size(); ++k) // no CR and no byte 26 in its scramble
            if ((k + 'a') % 256 == 13 || (k + 'a') % 256 == 26)
                stored[0][k - 1] = QLatin1Char('b');
        WriteRankFile(place(), stored);
        QCOMPARE(QFileInfo(rankFile()).size(), RankFileSizeLimit);
        QVERIFY(withDialog([&] { finishAt(QStringLiteral("0:00:30:0")); }, [&](TForm2 *dialog) {
            pressOk(dialog);
            QVERIFY(dialog->isVisible());
            QTest::keyClick(dialog->Edit1, Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
        }));
        QCOMPARE(boxes, QStringList{QStringLiteral("Tilvaro|Cannot save '%1': the Top 10 is too long to be written back.\n"
                                                   "Press Esc to close without saving.").arg(rankFile())});
        QCOMPARE(QFileInfo(rankFile()).size(), RankFileSizeLimit);
    }

    // Characters that input methods type under other code points than CP932's are
    // shown and stored as CP932's own; others CP932 lacks are still refused.
    void typedNamesTakeCp932Forms()
    {
        QVERIFY(withDialog([&] { finishAt(QStringLiteral("0:00:30:0")); }, [&](TForm2 *dialog) {
            typeByInputMethod(dialog->Edit1, QStringLiteral("波〜−‖—¢£¬¥"));
            QCOMPARE(dialog->Edit1->text(), QStringLiteral("波～－∥―￠￡￢￥"));
            pressOk(dialog);
        }));
        QVERIFY(boxes.isEmpty());
        QCOMPARE(rankValuesFromFileBytes(contents(rankFile()))[0], QStringLiteral("波～－∥―￠￡￢￥"));

        QVERIFY(withDialog([&] { finishAt(QStringLiteral("0:00:20:0")); }, [&](TForm2 *dialog) {
            typeByInputMethod(dialog->Edit1, QStringLiteral("é"));
            pressOk(dialog);
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes[0], QStringLiteral("Tilvaro|'é' holds the character 'é', which cannot be kept.\nA name can "
                                              "hold letters without accents, digits, signs, kana and kanji.\nCorrect "
                                              "the name, then press OK.\nPress Esc to close without saving."));
            dialog->Edit1->clear();
            pressOk(dialog);
        }));
        QCOMPARE(rankValuesFromFileBytes(contents(rankFile()))[0], QStringLiteral("Nothing"));

        // As the box says, Esc leaves after it, saving nothing.
        const QByteArray saved = contents(rankFile());
        QVERIFY(withDialog([&] { finishAt(QStringLiteral("0:00:10:0")); }, [&](TForm2 *dialog) {
            typeByInputMethod(dialog->Edit1, QStringLiteral("é"));
            pressOk(dialog);
            QTest::keyClick(dialog->Edit1, Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
        }));
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(contents(rankFile()), saved);
    }

    // Every rank's name field shows a typed character in its CP932 form at once, and
    // the cursor stays after it.
    void everyNameFieldTakesCp932Forms_data()
    {
        QTest::addColumn<int>("rank");
        for (int rank = 1; rank <= 10; ++rank)
            QTest::addRow("rank %d", rank) << rank;
    }

    void everyNameFieldTakesCp932Forms()
    {
        QFETCH(int, rank);
        WriteRankFile(place(), minutesTable()); // rank k at 0:0k:00:0
        const QString clock = QStringLiteral("0:%1:30:0").arg(rank - 1, 2, 10, QLatin1Char('0'));
        QVERIFY(withDialog([&] { finishAt(clock); }, [&](TForm2 *dialog) {
            Edit *name = dialog->field(2 * rank - 1);
            QVERIFY(!name->isReadOnly());
            name->setFocus();
            QTest::keyClicks(name, "ab");
            QTest::keyClick(name, Qt::Key_Left);
            typeByInputMethod(name, QStringLiteral("〜"));
            QCOMPARE(name->text(), QStringLiteral("a～b"));
            QCOMPARE(name->cursorPosition(), 2);
            QTest::keyClicks(name, "c");
            pressOk(dialog);
        }));
        QVERIFY(boxes.isEmpty());
        QCOMPARE(rankValuesFromFileBytes(contents(rankFile()))[2 * rank - 2], QStringLiteral("a～cb"));
    }

    // A picture that does not decode is reported; the dialog and the game go on.
    void damagedPictureIsReported()
    {
        const QString damaged = dir->filePath(QStringLiteral("damaged.jpg"));
        QFile stripes(QStringLiteral(":/stripes.jpg"));
        QVERIFY(stripes.open(QIODevice::ReadOnly));
        put(damaged, stripes.readAll().left(300));
        QVERIFY(withDialog([&] { form->Button3Click(); }, [&](TForm2 *dialog) {
            runHandler([&] { dialog->Image1->setSource(damaged); });
            QCOMPARE(boxes.size(), 1);
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->Image1->picture().size(), QSize(139, 238));
            pressOk(dialog);
        }));
    }
};

TILVARO_TEST_MAIN(TestTop10)
#include "test_top10.moc"
