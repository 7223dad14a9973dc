// SPDX-License-Identifier: MIT
#include "desktop/alarm_ringer.h"

void AlarmRinger::RingWhile(QObject* answerPending, std::unique_ptr<AlarmSound> sound, ReminderSound what,
                            RingTiming timing, QObject* parent) {
    if (answerPending == nullptr || sound == nullptr || timing.rings < 1) return;
    new AlarmRinger(answerPending, std::move(sound), std::move(what), timing, parent);
}

AlarmRinger::AlarmRinger(QObject* answerPending, std::unique_ptr<AlarmSound> sound, ReminderSound what,
                         RingTiming timing, QObject* parent)
    : QObject(parent), m_sound(std::move(sound)), m_what(std::move(what)), m_ringsLeft(timing.rings) {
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
    if (!m_sound->Play(m_what)) Finish();
}

void AlarmRinger::Finish() {
    m_timer.stop();
    deleteLater();
}
