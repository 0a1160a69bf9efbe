// The clock's timer, whose ticks keep true time.

#include "platform/ticktimer.h"

#include <QScopeGuard>

using namespace std::chrono;

TickTimer::TickTimer(QObject *parent, Clock clock)
    : QObject(parent), clock_(std::move(clock))
{
    if (!clock_)
        clock_ = [] { return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()); };
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, &TickTimer::deliverDueTicks);
}

void TickTimer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled_) {
        start_ = clock_();
        delivered_ = 0;
        waitForNextTick();
    } else {
        wake_.stop();
    }
}

nanoseconds TickTimer::nextDue() const
{
    return start_ + (delivered_ + 1) * duration_cast<nanoseconds>(interval_);
}

void TickTimer::deliverDueTicks()
{
    // A handler that runs a nested event loop must not receive ticks inside its
    // own tick; the outer call goes on delivering when the handler returns.
    if (delivering_ || !enabled_)
        return;
    delivering_ = true;
    // A handler's error ends that tick only: the timer keeps its period.
    const auto done = qScopeGuard([this] {
        delivering_ = false;
        if (enabled_)
            waitForNextTick();
    });
    while (enabled_ && clock_() >= nextDue()) {
        ++delivered_;
        emit timeout();
    }
}

void TickTimer::skipDueTicks()
{
    if (!enabled_)
        return;
    const long long due = (clock_() - start_) / duration_cast<nanoseconds>(interval_);
    if (due > delivered_)
        delivered_ = due;
    if (!delivering_)
        waitForNextTick();
}

void TickTimer::waitForNextTick()
{
    // Round up: a wake-up before the tick is due would only sleep again.
    const nanoseconds left = nextDue() - clock_();
    const auto ms = left <= nanoseconds::zero() ? milliseconds::zero() : ceil<milliseconds>(left);
    wake_.start(ms);
}
