// SPDX-License-Identifier: MIT
// Rings for due reminders until they are answered: the alarm sound at once and again every
// few seconds while any of them waits for its answer, for a minute after the last one
// came, and no more once a ring failed. One bell for all, so that two reminders never
// ring over each other and the ring ends only with the last answer.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "desktop/alarm_sound.h"

struct RingTiming {
    std::chrono::milliseconds period{5000};
    int rings = 12;  // a minute's worth
};

class AlarmRinger : public QObject {
    Q_OBJECT

public:
    AlarmRinger(std::unique_ptr<AlarmSound> sound, RingTiming timing, QObject* parent = nullptr);
    ~AlarmRinger() override;

    // Rings `what` until `answerPending` is destroyed (and every other one given), from now
    // on for a minute's rings at the most.
    void RingWhile(QObject* answerPending, ReminderSound what);
    // `to` waits for the same answer as `from` did, which goes: the ring goes on as it was.
    void Hand(QObject* from, QObject* to);
    bool Ringing() const { return m_timer.isActive(); }

private:
    void Ring();
    void Forget(QObject* answered);
    void Stop();

    std::unique_ptr<AlarmSound> m_sound;
    RingTiming m_timing;
    ReminderSound m_what;
    QTimer m_timer;
    int m_ringsLeft = 0;
    std::vector<QPointer<QObject>> m_pending;
};
