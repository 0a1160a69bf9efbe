// The program's own texts in the player's language: the translations built into
// the program load for Japanese and for English, a language without one keeps the
// texts' own English, and a control the program adds is named from them, as are
// the lines a screen reader speaks and the controls' names for it. That the
// program's start finds them before its application object exists is a test of
// tests/CMakeLists.txt; that they are complete, translations_complete.py.

#include "testmain.h"

#include "boardtext.h"
#include "main.h"
#include "access/announcer.h"
#include "platform/windowframe.h"
#include "spoken.h"
#include "base/error.h"
#include "lank.h"
#include "platform/edit.h"
#include "rankfile/save.h"
#include "boardhelpers.h"
#include "dialoghelpers.h"
#include "filehelpers.h"
#include "rankhelpers.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QInputMethodEvent>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>
#include <QWidget>

#include <memory>

// Each of the three tests runs once per row of the table filled by its _data method, and each row
// names a locale. A test loads that locale's translator, installs it on the application, and
// builds its windows and texts while it is in place, because a text is translated when it is
// looked up. The expected texts are written out in full, so a changed wording or translation has
// to be changed here too.
class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    void framesButtonsAreNamedInTheLocalesLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("minimise");
        // English loads a translation while German and C load none, yet all three expect the same
        // names. Only the loads column tells these rows apart.
        QTest::newRow("Japanese") << "ja_JP" << true << QStringLiteral("閉じる") << QStringLiteral("最小化");
        QTest::newRow("English") << "en_US" << true << "Close" << "Minimise";
        QTest::newRow("German, no translation") << "de_DE" << false << "Close" << "Minimise";
        QTest::newRow("C, no translation") << "C" << false << "Close" << "Minimise";
    }

    void framesButtonsAreNamedInTheLocalesLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(bool, loads);
        QTranslator translator;
        // The return value and the translator's own state must agree: a locale without a
        // translation returns false and leaves the translator empty. Installing it then supplies
        // no text, and the lookups fall back to the English in the source.
        QCOMPARE(loadTranslation(translator, QLocale(locale)), loads);
        QCOMPARE(translator.isEmpty(), !loads);
        QCoreApplication::installTranslator(&translator);

        // The expected list holds exactly two names, so this window must get a close and a
        // minimise button and no third one.
        QWidget window(nullptr, Qt::Window | Qt::WindowMinimizeButtonHint);
        window.resize(120, 40);
        drawOwnFrame(&window);
        QStringList names;
        for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
            names << button->accessibleName();
        // Both lists are sorted so that the order in which the frame creates its buttons does not
        // matter. The expected names need it as well: "Close" comes before "Minimise", but by
        // character code 最小化 comes before 閉じる.
        names.sort();
        QFETCH(QString, close);
        QFETCH(QString, minimise);
        QStringList expected{close, minimise};
        expected.sort();
        QCOMPARE(names, expected);
        QCoreApplication::removeTranslator(&translator);
    }

    void spokenLinesAreInTheLocalesLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("dealtOpening");
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("gap");
        QTest::addColumn<QString>("finish");
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("saved");
        QTest::newRow("Japanese") << "ja_JP" << QStringLiteral("新しいゲーム。1行目、")
                                  << QStringLiteral("3、7、11を上へ。") << QStringLiteral("空きは1行目、3列目です。")
                                  << QStringLiteral("1分5秒2で3位。タブでそこへ進み、名前を入れてエンター。")
                                  << QStringLiteral("TOP 10表示") << "Information" << QStringLiteral("1行目、1列目")
                                  << QStringLiteral("Annを2位で保存しました。");
        // The entries stand in the order of the columns from dealtOpening to saved, and the loop
        // below picks them by index. A new column needs an entry here, a value in the Japanese row
        // and one more index in the loop.
        const QStringList english{"New game. Row 1: ", "3, 7 and 11 up.", "Gap at row 1, column 3.",
                                  "Rank 3 in 1 minute 5.2, Tab to it, name then Enter.",
                                  "Show the Top 10", "Information", "Row 1, column 1", "Saved: Ann, rank 2."};
        for (const auto &[row, locale] : {std::pair{"English", "en_US"}, std::pair{"German, no translation", "de_DE"}})
            QTest::newRow(row) << QString::fromLatin1(locale) << english[0] << english[1] << english[2] << english[3]
                               << english[4] << english[5] << english[6] << english[7];
    }

    void spokenLinesAreInTheLocalesLanguage()
    {
        QFETCH(QString, locale);
        QTranslator translator;
        loadTranslation(translator, QLocale(locale));
        QCoreApplication::installTranslator(&translator);
        const auto window = std::make_unique<TForm1>();
        window->Button1Click();
        const QString dealt = window->announcer().lastLine();
        // The gap goes from row 1, column 3 to row 4, column 3, and the tiles 3, 7 and 11 below it
        // each move up one row. One move of several tiles thus gives "3, 7 and 11 up.", while the
        // gap line is taken from the board before the move, hence row 1, column 3.
        const Board before = board("1 2 _ 4 / 5 6 3 8 / 9 10 7 12 / 13 14 11 15");
        const Board after = board("1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 _ 15");
        const QString moved = spokenMove(before, after);
        const QString gap = spokenGap(before);
        // The leading zero hour is not spoken: 0:01:05:2 becomes "1 minute 5.2".
        const QString finish = spokenFinish(u"0:01:05:2", 3);
        const QString menuItem = QAccessible::queryAccessibleInterface(window->N101)->text(QAccessible::Name);
        const QString button = QAccessible::queryAccessibleInterface(window->Button4)->text(QAccessible::Name);
        const QString cell = window->P11->accessibleDescription();
        const QString saved = spokenSaved(QStringLiteral("Ann"), 2);
        // All the texts are collected before this and compared only after it. A failed check
        // returns from the test at once, and by then the translator is already off the
        // application.
        QCoreApplication::removeTranslator(&translator);

        QFETCH(QString, dealtOpening);
        // Only the opening is fixed by the row; the rest of the line is left unchecked and shown
        // if the check fails.
        QVERIFY2(dealt.startsWith(dealtOpening), qPrintable(dealt));
        QTEST(moved, "moved");
        QTEST(gap, "gap");
        QTEST(finish, "finish");
        QTEST(menuItem, "menuItem");
        QTEST(button, "button");
        QTEST(cell, "cell");
        QTEST(saved, "saved");
    }

    // The program's messages: a system's reason in the player's language, the
    // table's path once, and each sentence ended by its own language's stop. The
    // design's own message of an unreadable time is Japanese in every language.
    void messagesAreInTheLocalesLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        // The notAFile texts keep a %1 for the path, because the temporary folder's name is known
        // only when the test runs.
        QTest::addColumn<QString>("unreadable");
        QTest::addColumn<QString>("notAFile");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("badTime");
        QTest::newRow("Japanese") << "ja_JP"
            << QStringLiteral("'/proc/self/mem' を読み込めません: ディスクの読み書きに失敗しました。")
            << QStringLiteral("'%1' を保存できません: 通常のファイルではなくフォルダです。")
            << QStringLiteral("'Müller' には記録できない文字 'ü' があります。\n"
                              "名前に使えるのは、アクセントのない英字、数字、記号、かな、漢字です。\n"
                              "名前を直してから OK を押してください。\n保存しないで閉じるには Esc キーを押してください。")
            << QStringLiteral("'bad' は時刻ではありません。");
        const QStringList english{
            "Cannot read '/proc/self/mem': the disk could not be read or written.",
            "Cannot save '%1': it is not a regular file but a folder.",
            QStringLiteral("'Müller' holds the character 'ü', which cannot be kept.\nA name can hold letters without "
                           "accents, digits, signs, kana and kanji.\nCorrect the name, then press OK.\nPress Esc to "
                           "close without saving."),
            QStringLiteral("'bad' は時刻ではありません。")};
        for (const auto &[row, locale] : {std::pair{"German, no translation", "de_DE"}, std::pair{"C", "C"}})
            QTest::newRow(row) << QString::fromLatin1(locale) << english[0] << english[1] << english[2] << english[3];
    }

    void messagesAreInTheLocalesLanguage()
    {
        QFETCH(QString, locale);
        QTranslator translator;
        loadTranslation(translator, QLocale(locale));
        QCoreApplication::installTranslator(&translator);
        // The checks below can return early, so the removal is tied to the scope. The guard is
        // declared after the translator and is therefore destroyed before it.
        const auto removed = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
        // Runs a step and returns the report text of the AppError it throws. A step that throws
        // nothing gives "<no error>", which matches no expected text and so fails the comparison.
        const auto reported = [](const std::function<void()> &step) {
            try {
                step();
            } catch (const AppError &error) {
                return errorReportText(error.message());
            }
            return QStringLiteral("<no error>");
        };

        QTemporaryDir dir;
        const RankFilePlace folderInItsPlace = rankFilePlaceIn(dir.path());
        // A folder takes the name the table's file would have, so the save below meets something
        // that is not a regular file.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("tilrnk")));
        // On Linux this file opens, but reading from its start fails with an input/output error,
        // as nothing is mapped at address zero. That gives a real read failure without a faulty
        // disk.
        QTEST(reported([] { ReadRankFile(RankFilePlace{QStringLiteral("/proc/self/mem"), {}, {}}); }), "unreadable");
        const QString saveFailure = reported([&] { WriteRankFile(folderInItsPlace, defaultRankTable()); });
        QCOMPARE(saveFailure.count(folderInItsPlace.path), 1);
        QFETCH(QString, notAFile);
        QCOMPARE(saveFailure, notAFile.arg(folderInItsPlace.path));

        // The finish dialog's refusal of a name, as its box shows it.
        QTemporaryDir saves;
        ShownMainWindow window;
        window.open();
        window.form->RankFileName = rankFilePlaceIn(saves.path());
        QVERIFY(withModalDialog<TForm2>(this, [&] {
            // The deal comes first, since it would overwrite a board set before it. The board is
            // then one move from solved: clicking P44, which holds 15, slides it into the gap at
            // row 4, column 3 and ends the game, which brings up the finish dialog.
            window.form->Button1Click();
            setBoard(*window.form, QStringLiteral("1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 _ 15"));
            QTest::mouseClick(window.form->P44, Qt::LeftButton);
        }, [&](TForm2 *dialog) {
            // The name arrives as text committed by an input method, so 'ü' needs no key of its
            // own.
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("Müller"));
            QApplication::sendEvent(dialog->Edit1, &commit);
            QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
            // The refused name leaves the dialog open, so Esc is needed to end it without saving.
            QTest::keyClick(dialog->Edit1, Qt::Key_Escape);
        }));
        // This table, whose time is "bad", is put in place only after the first game. Earlier, it
        // would have stopped that game's finish dialog from opening too.
        put(saves.filePath(QStringLiteral("tilrnk")), rankFileBytesFromValues(RankTable{"A", "bad"}));
        // The same winning move must now open no dialog, so there is no handler to pass; the
        // unreadable time is reported in a box instead.
        QVERIFY(!withModalDialog<TForm2>(this, [&] {
            window.form->Button1Click();
            setBoard(*window.form, QStringLiteral("1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 _ 15"));
            QTest::mouseClick(window.form->P44, Qt::LeftButton);
        }, {}));
        // The boxes are copied and the window closed before the comparison, so a mismatch does not
        // leave the window open.
        const QStringList boxes = window.boxes;
        window.close();
        QFETCH(QString, refusal);
        QFETCH(QString, badTime);
        // The whole list is compared, so the refusal must come first, the bad time second, and no
        // other box may have appeared. The extra parentheses keep the macro from splitting its
        // argument at the comma inside the braces.
        QCOMPARE(boxes, (QStringList{QStringLiteral("Tilvaro|") + refusal, QStringLiteral("Tilvaro|") + badTime}));
    }
};

TILVARO_TEST_MAIN(TestTranslation)
#include "test_translation.moc"
