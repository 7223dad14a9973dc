// SPDX-License-Identifier: MIT
#include "desktop/alarm_ringer.h"

#include "desktop/alarm_sound.h"

namespace {
// The sound theme's name for a reminder or alarm that has come due.
constexpr char kReminderSound[] = "alarm-clock-elapsed";
}  // namespace

void AlarmRinger::RingWhile(QObject* answerPending, std::unique_ptr<AlarmSound> sound, RingTiming timing,
                            QObject* parent) {
    if (answerPending == nullptr || sound == nullptr || timing.rings < 1) return;
    new AlarmRinger(answerPending, std::move(sound), timing, parent);
}

AlarmRinger::AlarmRinger(QObject* answerPending, std::unique_ptr<AlarmSound> sound, RingTiming timing, QObject* parent)
    : QObject(parent), m_sound(std::move(sound)), m_ringsLeft(timing.rings) {
    connect(answerPending, &QObject::destroyed, this, &AlarmRinger::Finish);
    m_timer.setInterval(timing.period);
    connect(&m_timer, &QTimer::timeout, this, &AlarmRinger::Ring);
    m_timer.start();
    Ring();
}

AlarmRinger::~AlarmRinger() { m_sound->Stop(); }

void AlarmRinger::Ring() {
    if (m_ringsLeft <= 0) {
        Finish();
        return;
    }
    --m_ringsLeft;
    // Without a sound device or a sound theme every later try would fail the same way (and
    // the sound library would say so on standard error each time).
    if (!m_sound->Play(kReminderSound)) Finish();
}

void AlarmRinger::Finish() {
    m_timer.stop();
    deleteLater();
}
