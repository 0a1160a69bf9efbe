// The error message box as the player sees it. Run at the screen's own density
// and again at twice it (QT_SCALE_FACTOR=2).

#include "platform/messagebox.h"
#include "rules.h"
#include "testmain.h"

#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace {
// Shows the real box with `text` and hands it to `look` while it is open.
void withErrorBox(const QString &text, const std::function<void(QMessageBox *)> &look)
{
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown = true;
        QTest::qWait(200); // the box as it stays, once its layout has settled
        look(box);
        box->close();
    });
    showErrorBox(QStringLiteral("エラー"), text);
    QVERIFY(shown);
}

QLabel *textLabel(QMessageBox *box)
{
    return box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
}
} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void init() { setMessageBoxHandler({}); }

    // The error report's text: the message, with "." added when its last character
    // sorts after ".", and 「。」 when it is Japanese; never a second stop.
    void errorReportText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");

        QTest::newRow("letter") << "Disk full" << "Disk full.";
        QTest::newRow("full stop") << "Disk full." << "Disk full.";
        QTest::newRow("exclamation sorts before") << "Stop!" << "Stop!";
        QTest::newRow("hyphen sorts before") << "a-" << "a-";
        QTest::newRow("slash sorts after") << "a/" << "a/.";
        QTest::newRow("digit") << "error 5" << "error 5.";
        QTest::newRow("question mark") << "Again?" << "Again?";
        QTest::newRow("Japanese") << "'x' は時刻ではありません" << "'x' は時刻ではありません。";
        QTest::newRow("Japanese, ended") << "保存しました。" << "保存しました。";
        QTest::newRow("Japanese, exclamation") << "10時間経過しました！" << "10時間経過しました！";
        QTest::newRow("half-width katakana") << "ﾔﾏﾀﾞ" << "ﾔﾏﾀﾞ。";
        QTest::newRow("English after Japanese") << "'山田' is too long" << "'山田' is too long.";
        QTest::newRow("empty") << "" << "";
    }

    void errorReportText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(::errorReportText(message), shown);
    }

    // Texts that look like markup (a stored time, a path) show as they are, and
    // nothing in them is a link.
    void everyMessageIsPlainText()
    {
        const QString text = QStringLiteral("'<h1>BIG' は時刻ではありません\n<a href=\"file:///etc\">/etc</a>");
        QLabel *label = nullptr;
        withErrorBox(text, [&](QMessageBox *box) {
            label = textLabel(box);
            QVERIFY(label);
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->text(), text);
            QVERIFY(!label->openExternalLinks() || label->textFormat() == Qt::PlainText);
        });
        QVERIFY(label);
    }

    // The ten-hour message keeps its lines whole: no line is broken in two, at
    // any density the screen can hold the box at.
    void theLimitMessageKeepsItsLines()
    {
        const QString text = tenHourLimitText();
        int height = 0;
        int whole = 0;
        withErrorBox(text, [&](QMessageBox *box) {
            QLabel *label = textLabel(box);
            QVERIFY(label);
            QLabel unwrapped(label->text());
            unwrapped.setFont(label->font());
            unwrapped.setTextFormat(label->textFormat());
            unwrapped.setTextInteractionFlags(label->textInteractionFlags());
            whole = unwrapped.sizeHint().height();
            height = label->height();
            QVERIFY(box->width() <= box->screen()->availableGeometry().width());
        });
        QVERIFY2(height > 0 && height <= whole, qPrintable(QStringLiteral("%1 > %2").arg(height).arg(whole)));
    }
};

TILVARO_TEST_MAIN(TestMessageBox)
#include "test_messagebox.moc"
