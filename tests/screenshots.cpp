// Renders every window of the program to PNG files, offscreen: `make screenshots`.

#include "main.h"
#include "lank.h"
#include "platform/application.h"
#include "platform/panel.h"
#include "platform/ticktimer.h"
#include "rankfile/save.h"

#include <QDir>
#include <QTemporaryDir>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {
bool save(QWidget *w, const QString &folder, const QString &name)
{
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    const bool ok = w->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// Runs `command`, which opens a modal dialog, and saves the dialog once it shows;
// `fill` may type into it first.
bool saveDialog(const std::function<void()> &command, const QString &folder, const QString &name,
                const std::function<void(QWidget *)> &fill = {})
{
    bool ok = false;
    QTimer::singleShot(200, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog) {
            std::printf("FAILED %s: no dialog\n", qPrintable(name));
            return;
        }
        if (fill)
            fill(dialog);
        ok = save(dialog, folder, name);
        if (auto *form = qobject_cast<ModalForm *>(dialog))
            form->Close();
    });
    command();
    return ok;
}

// A board one move from solved: "15" right of the gap.
void setLastMove(TForm1 &form)
{
    const QStringList lastMove = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "", "15"};
    for (int i = 8; i <= 23; ++i)
        form.cellAt(i)->setText(lastMove.at(i - 8));
    form.ColorSet();
}

RankTable tableOf(const QStringList &values)
{
    RankTable table;
    for (int n = 0; n < 20; ++n)
        table[n] = values.value(n);
    return table;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(folder);

    TForm1 form;
    form.show();
    QTest::qWait(50);
    bool ok = save(&form, folder, QStringLiteral("main-start"));

    for (Panel *cell : {form.P43, form.P42, form.P32, form.P31})
        QTest::mouseClick(cell, Qt::LeftButton);
    ok &= save(&form, folder, QStringLiteral("main-moved"));

    // A game a few seconds in, then its last move: the clock stops, the board freezes.
    // The deal's seed and the clock are fixed, so that the picture comes out the
    // same every time.
    form.timeOfDay = [] { return std::chrono::nanoseconds(20261215); };
    form.Button1Click();
    form.Label2->setText(QStringLiteral("0:00:12:4"));
    ok &= save(&form, folder, QStringLiteral("main-playing"));
    // The same game once a key is pressed: the board shows that it has the keys.
    QTest::keyClick(form.PanelBottom, Qt::Key_G);
    ok &= save(&form, folder, QStringLiteral("main-playing-keys"));
    QTest::mouseClick(form.Label2, Qt::LeftButton);
    // The finish places the time: with no ranking file yet, as the first record.
    QTemporaryDir rankDir;
    form.RankFileName = {rankDir.filePath(QStringLiteral("tilrnk")), {}, {}};
    setLastMove(form);
    ok &= saveDialog([&] { QTest::mouseClick(form.P44, Qt::LeftButton); }, folder,
                     QStringLiteral("top10-first-record"));
    ok &= save(&form, folder, QStringLiteral("main-finished"));

    form.PopupMenu1->popup(form.mapToGlobal(QPoint(40, 80)));
    QTest::qWait(50);
    ok &= save(form.PopupMenu1, folder, QStringLiteral("main-menu"));
    form.PopupMenu1->hide();

    // The ten-hour limit's message box; the program's end is held off meanwhile.
    Application::setTerminateHandler([] {});
    QTimer::singleShot(300, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            ok &= save(box, folder, QStringLiteral("limit-message"));
            box->close();
        }
    });
    form.Label2->setText(QStringLiteral("9:59:59:9"));
    form.Timer1->setEnabled(true);
    form.Timer1Timer();

    // The Top 10.
    ok &= saveDialog([&] { form.Button3Click(); }, folder, QStringLiteral("top10-defaults"));

    RankFileLock(form.RankFileName).write(tableOf({"Hanako", "0:01:02:3", "Taro", "0:02:10:0", "Ken", "0:03:00:0", "Mia", "0:04:30:5",
                           "Sam", "0:05:00:0", "Lee", "0:06:00:0", "Ann", "0:07:00:0", "Bob", "0:08:00:0",
                           "Eve", "0:09:00:0", "Joe", "0:10:00:0"}));
    const auto finishAt = [&](const QString &clock) {
        form.Button1Click();
        setLastMove(form);
        form.Label2->setText(clock);
        QTest::mouseClick(form.P44, Qt::LeftButton);
    };
    ok &= saveDialog([&] { finishAt(QStringLiteral("0:02:45:1")); }, folder, QStringLiteral("top10-new-entry"),
                     [](QWidget *dialog) { QTest::keyClicks(static_cast<TForm2 *>(dialog)->Edit5, "Player"); });
    ok &= saveDialog([&] { finishAt(QStringLiteral("1:23:45:6")); }, folder, QStringLiteral("top10-no-rank"));

    RankFileLock(form.RankFileName).write(tableOf({"山田太郎", "0:00:58:2", "さくら", "0:01:12:9", "ｹﾝｼﾞ", "0:01:40:0",
                           "高橋　一二三四五六七八九十", "0:02:05:5", "Nothing", "9:59:59:9", "Nothing", "9:59:59:9",
                           "Nothing", "9:59:59:9", "Nothing", "9:59:59:9", "Nothing", "9:59:59:9", "Nothing",
                           "9:59:59:9"}));
    ok &= saveDialog([&] { form.Button3Click(); }, folder, QStringLiteral("top10-japanese"));

    // The information dialog.
    ok &= saveDialog([&] { form.Information1Click(); }, folder, QStringLiteral("information"));

    return ok ? 0 : 1;
}
