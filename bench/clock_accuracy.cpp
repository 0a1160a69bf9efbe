// How far the game clock drifts from real time: runs a game's clock (the real
// Timer1 and Timer1Timer) offscreen, optionally holds up the UI thread once in
// the middle, and compares the clock text with the time that really passed.
//
//   clock_accuracy [--seconds N] [--stall-ms M]
//
// The comparison is made right after the tick that shows N seconds.
// Last line: "clock error: <signed ms> ms after <N> s, stall <M> ms".

#include "offscreen_game.h"
#include "platform/ticktimer.h"

#include <QThread>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {
long long clockTextMs(const QString &clock)
{
    return clock.mid(0, 1).toLongLong() * 3'600'000 + clock.mid(2, 2).toLongLong() * 60'000
         + clock.mid(5, 2).toLongLong() * 1'000 + clock.mid(8, 1).toLongLong() * 100;
}
} // namespace

int main(int argc, char **argv)
{
    int seconds = 60;
    int stallMs = 0;
    if (!readIntOptions(argc, argv, {{"--seconds", &seconds}, {"--stall-ms", &stallMs}},
                        "clock_accuracy [--seconds N] [--stall-ms M]"))
        return 2;

    OffscreenGame game(argc, argv);
    TForm1 &form = game.form;

    using Clock = std::chrono::steady_clock;
    form.Button1Click();
    const Clock::time_point start = Clock::now();

    if (stallMs > 0)
        QTimer::singleShot(seconds * 500, &form, [stallMs] { QThread::msleep(stallMs); });
    // Measured right after the tick that shows N seconds has been handled: a
    // clock that keeps true time is then behind only by the tick's latency.
    QObject::connect(form.Timer1, &TickTimer::timeout, &form, [&] {
        const long long shown = clockTextMs(form.Label2->text());
        if (shown < seconds * 1000LL)
            return;
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        const long long error = shown - std::llround(elapsed.count() / 1000.0);
        std::printf("clock text %s, real %.3f s\n", qPrintable(form.Label2->text()), elapsed.count() / 1e6);
        std::printf("clock error: %+lld ms after %d s, stall %d ms\n", error, seconds, stallMs);
        std::fflush(stdout);
        form.Timer1->setEnabled(false);
        game.app.quit();
    });
    return game.app.exec();
}
