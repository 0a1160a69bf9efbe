// The information dialog: its layout and "×".

#include "inf.h"
#include "access/announcer.h"
#include "main.h"
#include "platform/application.h"
#include "platform/messagebox.h"
#include "platform/picture.h"
#include "platform/speedbutton.h"
#include "dialoghelpers.h"
#include "testmain.h"

#include <QAccessible>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QPointer>

#include <functional>
#include <memory>

class TestInf : public QObject
{
    Q_OBJECT

    ShownMainWindow window;
    // Bound to the unique_ptr itself, not to the form it holds, so it follows whatever
    // window.open() puts there. It must stay declared after `window`, as members are initialised
    // in order of declaration.
    std::unique_ptr<TForm1> &form = window.form;
    QStringList &boxes = window.boxes;

    // Runs `command`; when it opens the information dialog, `act` gets it (by
    // default "×" is clicked). Returns whether the dialog showed and closed.
    bool withDialog(const std::function<void()> &command, const std::function<void(TForm3 *)> &act = {})
    {
        // An empty std::function tests false and selects the lambda, which is converted to
        // std::function so that both branches have one type.
        return withModalDialog<TForm3>(this, command, act ? act : [](TForm3 *dialog) {
            QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
        });
    }

private slots:
    // Qt Test calls init and cleanup around each test, and around each data row of
    // leftByKeysAlone.
    void init() { window.open(); }
    void cleanup() { window.close(); }

    void looksAsLaidOut()
    {
        QPointer<TForm3> seen;
        QVERIFY(withDialog([&] { QTest::mouseClick(form->Button4, Qt::LeftButton); }, [&](TForm3 *dialog) {
            seen = dialog;
            QCOMPARE(dialog->parentWidget(), form.get()); // the main window owns it
            QStringList names;
            for (QObject *c : dialog->Components())
                names << c->objectName();
            QCOMPARE(names, (QStringList{"Panel1", "Image1", "SpeedButton1", "Bevel1", "Image2", "Bevel2",
                                         "Label1", "Label2", "Label3", "Label4", "Label5", "Label6"}));
            // Drawn in this order, each over the ones before.
            QStringList drawn;
            for (QObject *c : dialog->Panel1->children())
                if (c->isWidgetType())
                    drawn << c->objectName();
            QCOMPARE(drawn, (QStringList{"Image1", "Bevel1", "Bevel2", "SpeedButton1", "Image2", "Label1",
                                         "Label2", "Label3", "Label4", "Label5", "Label6"}));

            QCOMPARE(dialog->size(), QSize(247, 303));
            QVERIFY(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
            QCOMPARE(dialog->parentWidget(), form.get());
            QCOMPARE(dialog->frameGeometry().center(), form->frameGeometry().center());
            QCOMPARE(dialog->Image1->geometry(), QRect(2, 2, 243, 299));
            QCOMPARE(dialog->Image1->picture().size(), QSize(139, 238));
            QCOMPARE(dialog->Image2->geometry(), QRect(94, 136, 60, 30));
            QCOMPARE(dialog->Image2->picture().size(), QSize(60, 30));
            QCOMPARE(dialog->Bevel1->geometry(), QRect(14, 112, 220, 177));
            QCOMPARE(dialog->Bevel2->geometry(), QRect(92, 134, 64, 33));
            QCOMPARE(dialog->SpeedButton1->geometry(), QRect(228, 2, 17, 17));
            QCOMPARE(dialog->SpeedButton1->text(), QStringLiteral("×"));
            QVERIFY(dialog->SpeedButton1->autoRaise());

            QCOMPARE(dialog->Label1->text(), QStringLiteral("Copyright (C) 2026 Tilvaro developers"));
            QCOMPARE(dialog->Label2->text(), QStringLiteral("Email   " TILVARO_CONTACT));
            QCOMPARE(dialog->Label3->text(), QStringLiteral("URL     " TILVARO_HOME));
            QCOMPARE(dialog->Label4->text(), QStringLiteral("Version 1.00"));
            // Where the layout puts it; it may grow about its middle to hold its letters whole.
            QCOMPARE(dialog->Label4->x(), 76);
            QCOMPARE(dialog->Label4->geometry().center().y(), QRect(76, 80, 95, 16).center().y());
            QVERIFY(dialog->Label4->font().bold());
            QCOMPARE(dialog->Label4->font().pixelSize(), 16);
            // Every line shows whole, inside the frame around the lower half.
            for (QLabel *line : {dialog->Label1, dialog->Label2, dialog->Label3}) {
                QVERIFY2(QFontMetrics(line->font()).horizontalAdvance(line->text()) <= line->width(),
                         qPrintable(line->objectName()));
                QVERIFY(dialog->Bevel1->geometry().contains(line->geometry()));
            }

            // The title twice: red, over a black shadow 4 pixels right and down.
            for (QLabel *title : {static_cast<QLabel *>(dialog->Label5), dialog->Label6}) {
                QCOMPARE(title->text(), QStringLiteral("Tilvaro"));
                QCOMPARE(title->font().pixelSize(), 48);
                QVERIFY(title->font().bold() && title->font().italic());
                QVERIFY(QFontMetrics(title->font()).horizontalAdvance(title->text()) <= title->width());
            }
            QCOMPARE(dialog->Label6->palette().color(QPalette::WindowText), QColor(255, 0, 0));
            QCOMPARE(dialog->Label5->palette().color(QPalette::WindowText), QColor(0, 0, 0));
            QCOMPARE(dialog->Label5->pos() - dialog->Label6->pos(), QPoint(4, 4));

            // Only "×" closes it: the dialog itself takes no key.
            for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space})
                QTest::keyClick(dialog, Qt::Key(key));
            QVERIFY(dialog->isVisible());
            QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
            QVERIFY(!dialog->isVisible());
        }));
        QTRY_VERIFY(seen.isNull()); // released once closed
        QVERIFY(boxes.isEmpty());
    }

    // The lines show whole, descenders included, in each font that may draw
    // them: the layout's substitute, or the fallback where it is not installed.
    void linesWholeInEachFont_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("IPA P Gothic") << "IPAPGothic";
        QTest::newRow("M PLUS 1, without IPA Gothic") << "M PLUS 1";
    }

    void linesWholeInEachFont()
    {
        QFETCH(QString, family);
        const QString layoutFamily = QStringLiteral("ＭＳ Ｐゴシック");
        QFont::removeSubstitutions(layoutFamily);
        QFont::insertSubstitution(layoutFamily, family);
        const auto restored = qScopeGuard([&] {
            QFont::removeSubstitutions(layoutFamily);
            installFontSubstitutes();
        });
        QVERIFY(withDialog([&] { QTest::mouseClick(form->Button4, Qt::LeftButton); }, [&](TForm3 *dialog) {
            for (QLabel *line : {dialog->Label1, dialog->Label2, dialog->Label3, dialog->Label4}) {
                QCOMPARE(QFontInfo(line->font()).family(), family);
                // The letters' ink as the label places them, drawn unclipped.
                const QRect room = line->contentsRect();
                const int margin = 20;
                QImage ink(room.width() + 2 * margin, room.height() + 2 * margin, QImage::Format_ARGB32);
                ink.fill(Qt::transparent);
                QPainter painter(&ink);
                painter.setFont(line->font());
                painter.drawText(QRect(margin, margin, room.width(), room.height()),
                                 int(line->alignment()) | Qt::TextDontClip, line->text());
                painter.end();
                int top = ink.height(), bottom = -1;
                for (int y = 0; y < ink.height(); ++y)
                    for (int x = 0; x < ink.width(); ++x)
                        if (qAlpha(ink.pixel(x, y)) > 64) {
                            top = qMin(top, y - margin);
                            bottom = y - margin;
                        }
                QVERIFY2(top >= 0 && bottom < room.height(),
                         qPrintable(QStringLiteral("%1: the letters reach from row %2 to %3 of its %4")
                                        .arg(line->objectName()).arg(top).arg(bottom).arg(room.height())));
                const QFontMetrics metrics(line->font());
                QVERIFY2(metrics.horizontalAdvance(line->text()) <= line->contentsRect().width(),
                         qPrintable(line->objectName()));
                QVERIFY(dialog->Bevel1->geometry().contains(line->geometry()) || line == dialog->Label4);
            }
            QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
        }));
    }

    // Without a mouse: the dialog opens with the focus on "×", Esc leaves it
    // open, Tab keeps the focus there, and Space or Enter presses it.
    void leftByKeysAlone_data()
    {
        // Key and modifiers travel as plain ints and are cast back to Qt's types where the key is
        // sent.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        // The keypad key has its own code, so a button that knew only Key_Return would pass the
        // row above and fail this one.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    void leftByKeysAlone()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QVERIFY(withDialog([&] { form->Button4->click(); }, [&](TForm3 *dialog) {
            QCOMPARE(QApplication::focusWidget(), dialog->SpeedButton1);
            // Each key tells how to close once, though the toolkit asks for the
            // next control more than once a key.
            for (Qt::Key pressed : {Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Backtab}) {
                QTest::keyClick(dialog->SpeedButton1, pressed);
                QCoreApplication::processEvents();
            }
            QVERIFY(dialog->isVisible());
            // The lines are said in the main window's status bar, behind the dialog.
            QVERIFY(!dialog->findChild<Announcer *>());
            QStringList told; // every line said, the hidden ones too
            for (const QWidget *line : form->announcer().findChildren<QWidget *>())
                told << line->accessibleName();
            QCOMPARE(told, QStringList(3, QStringLiteral("Press Space to close.")));
            QCOMPARE(QApplication::focusWidget(), dialog->SpeedButton1);
            QTest::keyClick(dialog->SpeedButton1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QVERIFY(!dialog->isVisible());
        }));
        QVERIFY(boxes.isEmpty());
    }

    // A player with a mouse sees no focus on "×": its frame shows only once a
    // key has moved the focus.
    void focusFrameOnlyAfterAKey()
    {
        QVERIFY(withDialog([&] { form->Button4->click(); }, [&](TForm3 *dialog) {
            // Without this the comparison below would prove nothing: two pictures without focus
            // are alike anyway.
            QVERIFY(dialog->SpeedButton1->hasFocus());
            const QImage focused = dialog->grab().toImage();
            dialog->SpeedButton1->clearFocus();
            QCOMPARE(dialog->grab().toImage(), focused);
            // Sent to the dialog, since the button has just given up the focus; Tab must bring it
            // back, this time with the frame.
            QTest::keyClick(dialog, Qt::Key_Tab);
            QVERIFY(dialog->SpeedButton1->hasFocus());
            QVERIFY(dialog->grab().toImage() != focused);
            QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
        }));
    }

    // A screen reader reads the title once (its shadow is not there for it) and
    // the logo as an image with a description.
    void readOnceWithTheLogoDescribed()
    {
        QVERIFY(withDialog([&] { form->Button4->click(); }, [&](TForm3 *dialog) {
            QStringList titles;
            // Walks the accessible tree breadth first: nodes are taken from the front and their
            // children added at the back.
            QList<QAccessibleInterface *> todo{QAccessible::queryAccessibleInterface(dialog)};
            while (!todo.isEmpty()) {
                QAccessibleInterface *node = todo.takeFirst();
                // Invisible nodes don't count, and the name must match exactly, so longer texts
                // containing the title are left out.
                if (!node->state().invisible && node->text(QAccessible::Name) == QLatin1String("Tilvaro"))
                    titles << node->object()->objectName();
                for (int i = 0; i < node->childCount(); ++i)
                    todo << node->child(i);
            }
            QCOMPARE(titles, QStringList{"Label6"});
            QAccessibleInterface *logo = QAccessible::queryAccessibleInterface(dialog->Image2);
            QCOMPARE(logo->role(), QAccessible::Graphic);
            QCOMPARE(logo->text(QAccessible::Description), QStringLiteral("The Tilvaro developers' logo"));
            QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
        }));
    }

    // Each opening makes the dialog anew from its layout: the same content each time.
    void opensTheSameEachTime()
    {
        // Keeps pictures, not dialogs, because each dialog is closed before the next opens.
        QList<QImage> looks;
        for (int i = 0; i < 3; ++i)
            QVERIFY(withDialog([&] { form->Information1->trigger(); }, [&](TForm3 *dialog) {
                looks << dialog->grab().toImage();
                QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
            }));
        // Guards the indexing below, which needs all three pictures.
        QCOMPARE(looks.size(), 3);
        QCOMPARE(looks[1], looks[0]);
        QCOMPARE(looks[2], looks[0]);
    }
};

// The moc output is included after this because a Q_OBJECT class defined in a .cpp file needs its
// generated code in the same translation unit.
TILVARO_TEST_MAIN(TestInf)
#include "test_inf.moc"
