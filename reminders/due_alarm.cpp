// SPDX-License-Identifier: MIT
#include "reminders/due_alarm.h"

#include <mutex>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include "desktop/session_resume.h"
#include "platform/platform.h"

namespace {
// time() reads a coarse clock that may lag the one the timer runs by.
constexpr int64_t kDueMarginMs = 20;

struct Alarm {
    std::mutex lock;  // the timer is armed from the scheduler's thread too
    platform::WallClockTimer timer;
    QPointer<QObject> watch;  // the notifier and the resume listener, on the interface thread
};

// Never destroyed: an exit() from inside Qt stops the scheduler after the statics are gone.
Alarm& TheAlarm() {
    static Alarm* const alarm = new Alarm;
    return *alarm;
}
}  // namespace

void StartDueAlarm(std::function<void()> onRing) {
    StopDueAlarm();
    QCoreApplication* application = QCoreApplication::instance();
    Alarm& alarm = TheAlarm();
    if (application == nullptr || alarm.timer.Descriptor() < 0) return;
    auto* watch = new QObject(application);
    auto* notifier = new QSocketNotifier(alarm.timer.Descriptor(), QSocketNotifier::Read, watch);
    QObject::connect(notifier, &QSocketNotifier::activated, watch, [onRing] {
        platform::WallClockTimer::Fired fired;
        {
            std::lock_guard<std::mutex> held(TheAlarm().lock);
            fired = TheAlarm().timer.Acknowledge();
        }
        if (fired != platform::WallClockTimer::Fired::No) onRing();
    });
    WatchSessionResume(watch, onRing);
    std::lock_guard<std::mutex> held(alarm.lock);
    alarm.watch = watch;
}

void StopDueAlarm() { delete TheAlarm().watch.data(); }

void ArmDueAlarm(int32_t seconds) {
    Alarm& alarm = TheAlarm();
    std::lock_guard<std::mutex> held(alarm.lock);
    alarm.timer.ArmAt(int64_t{seconds} * 1000 + kDueMarginMs);
}
