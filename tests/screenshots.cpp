// Renders every window of the program to PNG files, offscreen: `make screenshots`.

#include "main.h"
#include "platform/application.h"
#include "platform/panel.h"
#include "platform/ticktimer.h"

#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {
bool save(QWidget *w, const QString &folder, const QString &name)
{
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    const bool ok = w->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(folder);

    TForm1 form;
    Form1 = &form;
    form.show();
    QTest::qWait(50);
    bool ok = save(&form, folder, QStringLiteral("main-start"));

    for (Panel *cell : {form.P43, form.P42, form.P32, form.P31})
        QTest::mouseClick(cell, Qt::LeftButton);
    ok &= save(&form, folder, QStringLiteral("main-moved"));

    // A game a few seconds in, then its last move: the clock stops, the board freezes.
    form.Button1Click();
    QTest::qWait(1300);
    ok &= save(&form, folder, QStringLiteral("main-playing"));
    const QStringList lastMove = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "", "15"};
    for (int i = 8; i <= 23; ++i)
        form.cellAt(i)->setText(lastMove.at(i - 8));
    form.ColorSet();
    QTest::mouseClick(form.P44, Qt::LeftButton);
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

    Form1 = nullptr;
    return ok ? 0 : 1;
}
