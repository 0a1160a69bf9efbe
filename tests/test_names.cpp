// Names as players type them, through the finish dialog into the ranking file and
// back in a window started afresh: what is stored (the name's CP932 bytes, as a
// Japanese Windows system stores them), what the player is told, and what the
// table shows next time.

#include "lank.h"
#include "main.h"
#include "platform/edit.h"
#include "rankfile/bytes.h"
#include "rankhelpers.h"
#include "boardhelpers.h"
#include "dialoghelpers.h"
#include "filehelpers.h"
#include "testmain.h"

#include <QInputMethodEvent>
#include <QTemporaryDir>

#include <memory>

namespace {

// The box of a name that cannot be stored: why, what can be typed when it is a
// character, and the two ways on.
QString refusal(const QString &why, bool character)
{
    QString box = QStringLiteral("Tilvaro|") + why + QStringLiteral(".\n");
    if (character)
        box += QStringLiteral("A name can hold letters without accents, digits, signs, kana and kanji.\n");
    return box + QStringLiteral("Correct the name, then press OK.\nPress Esc to close without saving.");
}

QString cannotHold(const QString &name, const QString &character)
{
    return refusal(QStringLiteral("'%1' holds the character '%2', which cannot be kept").arg(name, character), true);
}

QString tooLong(const QString &name)
{
    return refusal(QStringLiteral("'%1…' is too long to be kept").arg(name.left(40)), false);
}

} // namespace

class TestNames : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    ShownMainWindow window;

    void openWindow()
    {
        window.open();
        window.form->RankFileName = rankFilePlaceIn(dir->path());
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        openWindow();
    }

    void cleanup()
    {
        window.close();
        dir.reset();
    }

    void namesThroughTheFileAndBack_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");    // in the field once typed, and in the table next time
        QTest::addColumn<QByteArray>("stored"); // the name's bytes in the file, unscrambled; empty: none saved
        QTest::addColumn<QString>("told");     // the box, if any

        QTest::newRow("kana") << "やまだ" << "やまだ" << QByteArray::fromHex("82e282dc82be") << "";
        QTest::newRow("kanji") << "山田太郎" << "山田太郎" << QByteArray::fromHex("8e52936391be9859") << "";
        QTest::newRow("half-width katakana") << "ﾔﾏﾀﾞ" << "ﾔﾏﾀﾞ" << QByteArray::fromHex("d4cfc0de") << "";
        // The NEC signs, and 髙 under the IBM code that Japanese Windows writes.
        QTest::newRow("NEC and IBM extensions") << "①㈱髙" << "①㈱髙" << QByteArray::fromHex("8740878afbfc") << "";
        QTest::newRow("yen sign, as a Japanese keyboard gives it") << "¥100" << "￥100"
                                                                   << QByteArray::fromHex("818f313030") << "";
        QTest::newRow("Latin and kanji") << "Ann 山田" << "Ann 山田" << QByteArray("Ann \x8e\x52\x93\x63") << "";

        QTest::newRow("emoji") << "Taro😀" << "Taro😀" << QByteArray() << cannotHold("Taro😀", "😀");
        QTest::newRow("a kanji beyond CP932") << "𠮷野" << "𠮷野" << QByteArray() << cannotHold("𠮷野", "𠮷");
        QTest::newRow("Hangul") << "김민준" << "김민준" << QByteArray() << cannotHold("김민준", "김");
        QTest::newRow("an accented letter") << "Müller" << "Müller" << QByteArray() << cannotHold("Müller", "ü");
        QTest::newRow("Arabic") << "علي" << "علي" << QByteArray() << cannotHold("علي", "ع");

        // A line ends at a CR and the file at byte 26: the first position whose
        // scramble makes one is the first a name cannot reach.
        const QString latin = QString(171, QLatin1Char('a'));
        QTest::newRow("the longest Latin name, 171 bytes") << latin << latin << latin.toLatin1() << "";
        QTest::newRow("one Latin letter more") << latin + u'a' << latin + u'a' << QByteArray() << tooLong(latin);
        const QString kana = QStringLiteral("あ").repeated(60);
        QTest::newRow("the longest kana name, 60 characters") << kana << kana
                                                               << QByteArray::fromHex("82a0").repeated(60) << "";
        QTest::newRow("one kana more") << kana + u'あ' << kana + u'あ' << QByteArray() << tooLong(kana);
    }

    void namesThroughTheFileAndBack()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QByteArray, stored);
        QFETCH(QString, told);

        QVERIFY(withModalDialog<TForm2>(this, [&] {
            window.form->Button1Click();
            setBoard(*window.form, QStringLiteral("1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 _ 15"));
            window.form->Label2->setText(QStringLiteral("0:00:42:0"));
            QTest::mouseClick(window.form->P44, Qt::LeftButton);
        }, [&](TForm2 *dialog) {
            QInputMethodEvent commit; // as an input method types it: one committed string
            commit.setCommitString(typed);
            QApplication::sendEvent(dialog->Edit1, &commit);
            QCOMPARE(dialog->Edit1->text(), shown);
            QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
            if (dialog->isVisible()) // refused: the name stays for the player to correct
                QTest::keyClick(dialog->Edit1, Qt::Key_Escape);
        }));
        QCOMPARE(window.boxes, told.isEmpty() ? QStringList() : QStringList{told});
        const QString file = dir->filePath(QStringLiteral("tilrnk"));
        if (stored.isEmpty()) {
            QVERIFY(!QFile::exists(file));
            return;
        }
        const QByteArray bytes = contents(file);
        QCOMPARE(unscrambleText(bytes.left(bytes.indexOf("\r\n"))), stored);

        // The next run shows the name as it was typed.
        window.close();
        openWindow();
        QString seen;
        QVERIFY(withModalDialog<TForm2>(this, [&] { window.form->Button3Click(); }, [&](TForm2 *dialog) {
            seen = dialog->Edit1->text();
            QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
        }));
        QCOMPARE(seen, shown);
        QCOMPARE(window.boxes, QStringList());
    }

    // A name longer than its field shows its beginning: in the view, as the
    // dialog opens, and as Tab or a click visits it.
    void aLongNameShowsItsBeginning()
    {
        RankTable table = defaultRankTable();
        for (int k = 1; k <= 10; ++k)
            table[2 * k - 2] = QStringLiteral("%1 寿限無寿限無五劫の擦り切れ海砂利水魚の水行末雲来末風来末").arg(k);
        WriteRankFile(window.form->RankFileName, table);
        QVERIFY(withModalDialog<TForm2>(this, [&] { window.form->Button3Click(); }, [&](TForm2 *dialog) {
            // Where the field draws the name's first character, against its left edge.
            const auto firstShown = [](Edit *field) {
                const QRect first = field->characterRect(0);
                const QRect contents = field->rect().translated(field->mapToGlobal(QPoint(0, 0)));
                return !first.isEmpty() && first.left() >= contents.left() && first.left() < contents.left() + 8;
            };
            for (int k = 1; k <= 10; ++k) {
                Edit *name = dialog->field(2 * k - 1);
                QVERIFY(QFontMetrics(name->font()).horizontalAdvance(name->text()) > name->width());
                QVERIFY2(firstShown(name), qPrintable(QStringLiteral("rank %1 on opening").arg(k)));
            }
            for (int k = 2; k <= 10; ++k) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QVERIFY2(firstShown(dialog->field(2 * k - 1)), qPrintable(QStringLiteral("rank %1 by Tab").arg(k)));
            }
            QTest::mouseClick(dialog->Edit5, Qt::LeftButton, {}, QPoint(dialog->Edit5->width() - 4, 5));
            QVERIFY2(firstShown(dialog->Edit5), "rank 3 clicked at its end");
            QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
        }));
    }
};

TILVARO_TEST_MAIN(TestNames)
#include "test_names.moc"
