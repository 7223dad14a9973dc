// SPDX-License-Identifier: MIT
// Rings for a due reminder until it is answered: the alarm sound at once and again every
// few seconds while the pop-up is there, a minute at most, and no more once a ring failed.
#pragma once

#include <chrono>
#include <memory>

#include <QObject>
#include <QTimer>

#include "desktop/alarm_sound.h"

struct RingTiming {
    std::chrono::milliseconds period{5000};
    int rings = 12;  // a minute's worth
};

class AlarmRinger : public QObject {
    Q_OBJECT

public:
    // Rings `what` on `sound` until `answerPending` is destroyed or the rings are spent, then stops
    // the sound and deletes itself; destroying `parent` stops it too.
    static void RingWhile(QObject* answerPending, std::unique_ptr<AlarmSound> sound, ReminderSound what,
                          RingTiming timing, QObject* parent);
    ~AlarmRinger() override;

private:
    AlarmRinger(QObject* answerPending, std::unique_ptr<AlarmSound> sound, ReminderSound what, RingTiming timing,
                QObject* parent);
    void Ring();
    void Finish();

    std::unique_ptr<AlarmSound> m_sound;
    ReminderSound m_what;
    QTimer m_timer;
    int m_ringsLeft;
};
