#pragma once

// The clock's timer, whose ticks keep true time.

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// A periodic timer whose ticks keep true time. Tick n falls due at
// t0 + n * interval on a monotonic clock, t0 being the moment the timer was
// switched on from off. Every tick that has fallen due is delivered as its own
// timeout(), also after the UI thread was held up, so a count of ticks never
// falls behind the time that really passed by more than one interval. Delivery
// stops at once when a handler switches the timer off. While off it causes no
// wake-ups at all.
class TickTimer : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::nanoseconds()>;

    // `clock` is the monotonic time source; tests pass a clock of their own.
    explicit TickTimer(QObject *parent = nullptr, Clock clock = {});

    bool isEnabled() const { return enabled_; }
    // On while on, or off while off, changes nothing: the old period goes on.
    void setEnabled(bool enabled);

    std::chrono::milliseconds interval() const { return interval_; }
    void setInterval(std::chrono::milliseconds interval) { interval_ = interval; }

    // Delivers every tick that is due now and waits for the next one. A handler
    // that reads the count calls it first, so that ticks already due are counted.
    void deliverDueTicks();

    // Drops every tick that is due now, undelivered; the next one still falls due
    // on the old period. For a handler that sets the count back to zero.
    void skipDueTicks();

    // Tests replace the monotonic time source.
    void setClock(Clock clock) { clock_ = std::move(clock); }

signals:
    void timeout();

private:
    std::chrono::nanoseconds nextDue() const;
    void waitForNextTick();

    Clock clock_;
    QTimer wake_{this};
    std::chrono::milliseconds interval_{100};
    std::chrono::nanoseconds start_{0};
    long long delivered_ = 0;
    bool enabled_ = false;
    bool delivering_ = false;
};
