// SPDX-License-Identifier: MIT
#include <cerrno>
#include <cstdint>

#include <sys/timerfd.h>
#include <unistd.h>

#include "platform/platform.h"

namespace platform {

WallClockTimer::WallClockTimer() : m_fd(::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC)) {}

WallClockTimer::~WallClockTimer() {
    if (m_fd >= 0) ::close(m_fd);
}

bool WallClockTimer::ArmAt(int64_t milliseconds) {
    if (m_fd < 0) return false;
    itimerspec spec{};
    // 0 would disarm it: a time already passed fires at once instead.
    if (milliseconds < 1) milliseconds = 1;
    spec.it_value.tv_sec = static_cast<time_t>(milliseconds / 1000);
    spec.it_value.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    return ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) == 0;
}

WallClockTimer::Fired WallClockTimer::Acknowledge() {
    if (m_fd < 0) return Fired::No;
    uint64_t expirations = 0;
    const ssize_t got = ::read(m_fd, &expirations, sizeof expirations);
    if (got == static_cast<ssize_t>(sizeof expirations)) return Fired::Due;
    return got < 0 && errno == ECANCELED ? Fired::ClockSet : Fired::No;
}

}  // namespace platform
