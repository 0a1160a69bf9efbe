// Playing without the mouse: the arrow keys on the board, and what a screen
// reader is told about the windows.

#include "main.h"
#include "inf.h"
#include "lank.h"
#include "platform/application.h"
#include "platform/edit.h"
#include "platform/messagebox.h"
#include "platform/panel.h"
#include "platform/speedbutton.h"
#include "platform/ticktimer.h"
#include "boardhelpers.h"
#include "dialoghelpers.h"
#include "testmain.h"

#include <QAccessible>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>


#include <memory>

namespace {
// A key as the player presses it: through the window, to whichever control has
// the focus, and not at all while a dialog blocks the window.
void press(TForm1 &form, Qt::Key key)
{
    QTest::keyClick(form.windowHandle(), key);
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

private slots:
    void init()
    {
        setMessageBoxHandler([](const QString &title, const QString &text) {
            QFAIL(qPrintable(QStringLiteral("unexpected message: %1 %2").arg(title, text)));
        });
        Application::setTerminateHandler([] { QFAIL("unexpected termination"); });
        form = std::make_unique<TForm1>();
        rankDir = std::make_unique<QTemporaryDir>();
        RankFileName = rankDir->filePath(QStringLiteral("tilrnk"));
        form->show();
        QApplication::setActiveWindow(form.get());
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
        QVERIFY(form->Timer1->isEnabled());
        setBoard(*form, "1 2 3 4 / 5 _ 7 8 / 9 6 10 12 / 13 14 11 15");

        press(*form, Qt::Key_Left);
        QCOMPARE(captions(*form).mid(4, 4), (QStringList{"5", "7", "", "8"}));
        QCOMPARE(QApplication::focusWidget(), form->Button1); // the arrow moved a tile, not the focus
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
            pressOk(dialog);
        }));
        QCOMPARE(nameField, QString());
        QCOMPARE(timeField, QStringLiteral("0:00:42:5"));
        QCOMPARE(captions(*form), SolvedCaptions);
        QVERIFY(!form->Timer1->isEnabled());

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

    void buttonsAndMenuItemsAreReadByTheirCaptions()
    {
        QCOMPARE(accessibleText(form->Button1, QAccessible::Name), QStringLiteral("Start"));
        QCOMPARE(accessibleText(form->Button2, QAccessible::Name), QStringLiteral("Exit"));
        QCOMPARE(accessibleText(form->Button3, QAccessible::Name), QStringLiteral("Top10"));
        QCOMPARE(accessibleText(form->Button4, QAccessible::Name), QStringLiteral("Inf"));
        QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(form->PopupMenu1);
        QVERIFY(menu);
        QStringList items;
        for (int i = 0; i < menu->childCount(); ++i)
            if (menu->child(i)->role() != QAccessible::Separator)
                items << menu->child(i)->text(QAccessible::Name);
        QCOMPARE(items, (QStringList{"スタート", "Top10を表示", "Information", "終了"}));
    }

    void dialogFieldsAndButtonsAreNamed()
    {
        const std::unique_ptr<TForm2, ModalForm::Releaser> top10(new TForm2(form.get()));
        for (int k = 1; k <= 10; ++k) {
            QCOMPARE(accessibleText(top10->field(2 * k - 1), QAccessible::Name), QStringLiteral("Name, rank %1").arg(k));
            QCOMPARE(accessibleText(top10->field(2 * k), QAccessible::Name), QStringLiteral("Time, rank %1").arg(k));
        }
        QCOMPARE(accessibleText(top10->field(1), QAccessible::Value), QStringLiteral("Nothing"));
        QCOMPARE(accessibleText(top10->SpeedButton1, QAccessible::Name), QStringLiteral("OK"));
        const std::unique_ptr<TForm3, ModalForm::Releaser> information(new TForm3(form.get()));
        QCOMPARE(accessibleText(information->SpeedButton1, QAccessible::Name), QStringLiteral("Close"));
    }
};

TILVARO_TEST_MAIN(TestAccess)
#include "test_access.moc"
