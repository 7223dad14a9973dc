// SPDX-License-Identifier: MIT
#include "desktop/alarm_ringer.h"

#include <algorithm>

AlarmRinger::AlarmRinger(std::unique_ptr<AlarmSound> sound, RingTiming timing, QObject* parent)
    : QObject(parent), m_sound(std::move(sound)), m_timing(timing) {
    m_timer.setInterval(m_timing.period);
    connect(&m_timer, &QTimer::timeout, this, &AlarmRinger::Ring);
}

AlarmRinger::~AlarmRinger() {
    if (m_sound) m_sound->Stop();
}

void AlarmRinger::RingWhile(QObject* answerPending, ReminderSound what) {
    if (answerPending == nullptr || m_sound == nullptr || m_timing.rings < 1) return;
    m_pending.emplace_back(answerPending);
    connect(answerPending, &QObject::destroyed, this, &AlarmRinger::Forget, Qt::UniqueConnection);
    m_what = std::move(what);
    m_ringsLeft = m_timing.rings;
    m_timer.start();
    Ring();
}

void AlarmRinger::Hand(QObject* from, QObject* to) {
    const auto held = std::find(m_pending.begin(), m_pending.end(), from);
    if (held == m_pending.end() || to == nullptr) return;
    *held = to;
    connect(to, &QObject::destroyed, this, &AlarmRinger::Forget, Qt::UniqueConnection);
}

void AlarmRinger::Ring() {
    if (m_ringsLeft <= 0) {
        Stop();
        return;
    }
    --m_ringsLeft;
    // Without a sound device or a sound theme every later try would fail the same way (and
    // the sound library would say so on standard error each time).
    if (!m_sound->Play(m_what)) Stop();
}

void AlarmRinger::Forget(QObject* answered) {
    // Destroyed objects read as null through their QPointer already.
    std::erase_if(m_pending, [answered](const QPointer<QObject>& p) { return p.isNull() || p.data() == answered; });
    if (m_pending.empty()) Stop();
}

void AlarmRinger::Stop() {
    m_timer.stop();
    m_ringsLeft = 0;
    m_sound->Stop();
}
