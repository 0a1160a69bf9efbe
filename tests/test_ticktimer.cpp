// The clock's timer: ticks that keep true time, driven by a clock the test owns.

#include "platform/ticktimer.h"
#include "testmain.h"

#include <QAbstractEventDispatcher>
#include <QDialog>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {
struct FakeClock
{
    nanoseconds now{5s};
    TickTimer::Clock clock() { return [this] { return now; }; }
};

bool anyWakeUpPending(const TickTimer &timer)
{
    for (const QTimer *t : timer.findChildren<QTimer *>())
        if (t->isActive())
            return true;
    return false;
}
} // namespace

class TestTickTimer : public QObject
{
    Q_OBJECT

private slots:
    void deliversEveryTickThatFellDue()
    {
        FakeClock fake;
        TickTimer timer(nullptr, fake.clock());
        int ticks = 0;
        connect(&timer, &TickTimer::timeout, [&] { ++ticks; });

        timer.setEnabled(true);
        fake.now += 99ms;
        timer.deliverDueTicks();
        QCOMPARE(ticks, 0);
        fake.now += 1ms;
        timer.deliverDueTicks();
        QCOMPARE(ticks, 1);

        // The UI thread was held up for two seconds: the twenty ticks that fell
        // due come now, one timeout each.
        fake.now += 2050ms;
        timer.deliverDueTicks();
        QCOMPARE(ticks, 21);
        QVERIFY(anyWakeUpPending(timer));
    }

    void switchingOffStopsDeliveryAtOnce()
    {
        FakeClock fake;
        TickTimer timer(nullptr, fake.clock());
        int ticks = 0;
        connect(&timer, &TickTimer::timeout, [&] {
            if (++ticks == 3)
                timer.setEnabled(false);
        });
        timer.setEnabled(true);
        fake.now += 1s;
        timer.deliverDueTicks();
        QCOMPARE(ticks, 3);
        QVERIFY(!timer.isEnabled());
        QVERIFY(!anyWakeUpPending(timer));
        timer.deliverDueTicks();
        QCOMPARE(ticks, 3);
    }

    // An error in a handler ends that tick; the following ticks still come.
    void anErrorInAHandlerKeepsTheTimerGoing()
    {
        FakeClock fake;
        TickTimer timer(nullptr, fake.clock());
        int ticks = 0;
        connect(&timer, &TickTimer::timeout, [&] {
            if (++ticks == 2)
                throw std::runtime_error("tick failed");
        });
        timer.setEnabled(true);
        fake.now += 300ms;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, timer.deliverDueTicks());
        QCOMPARE(ticks, 2);
        QVERIFY(anyWakeUpPending(timer));
        timer.deliverDueTicks();
        QCOMPARE(ticks, 3);
    }

    void switchingOnWhileOnKeepsThePeriod()
    {
        FakeClock fake;
        TickTimer timer(nullptr, fake.clock());
        int ticks = 0;
        connect(&timer, &TickTimer::timeout, [&] { ++ticks; });
        timer.setEnabled(true);
        fake.now += 150ms;
        timer.setEnabled(true);
        fake.now += 50ms;
        timer.deliverDueTicks();
        QCOMPARE(ticks, 2);

        // Off and on again starts a new period from that moment.
        timer.setEnabled(false);
        fake.now += 30ms;
        timer.setEnabled(true);
        fake.now += 99ms;
        timer.deliverDueTicks();
        QCOMPARE(ticks, 2);
        fake.now += 1ms;
        timer.deliverDueTicks();
        QCOMPARE(ticks, 3);
    }

    void offMeansNoWakeUps()
    {
        TickTimer timer;
        QVERIFY(!timer.isEnabled());
        QVERIFY(!anyWakeUpPending(timer));
        timer.setEnabled(true);
        QVERIFY(anyWakeUpPending(timer));
        timer.setEnabled(false);
        QVERIFY(!anyWakeUpPending(timer));
    }

    // Ticks go on inside a modal dialog's own event loop.
    void ticksReachTheUiThreadInsideAModalDialog()
    {
        TickTimer timer;
        int ticks = 0;
        QDialog dialog;
        connect(&timer, &TickTimer::timeout, &dialog, [&] {
            QVERIFY(QThread::currentThread() == qApp->thread());
            if (++ticks == 3)
                dialog.accept();
        });
        timer.setEnabled(true);
        QTimer::singleShot(10s, &dialog, &QDialog::reject); // a safety net only
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(ticks, 3);
    }
};

TILVARO_TEST_MAIN(TestTickTimer)
#include "test_ticktimer.moc"
