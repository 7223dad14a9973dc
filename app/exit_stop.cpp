// SPDX-License-Identifier: MIT
#include "app/exit_stop.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace {
std::atomic<StopAtProcessExit*> g_armed{nullptr};
}

StopAtProcessExit::StopAtProcessExit(std::function<void()> stop) : m_stop(std::move(stop)) {
    // Registered once, before any later static object: handlers and destructors run in
    // reverse order of registration, so this runs before the process objects' destructors.
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(&StopAtProcessExit::RunArmed); });
    g_armed.store(this);
}

StopAtProcessExit::~StopAtProcessExit() {
    StopAtProcessExit* self = this;
    g_armed.compare_exchange_strong(self, nullptr);
}

void StopAtProcessExit::RunArmed() {
    if (StopAtProcessExit* armed = g_armed.exchange(nullptr)) armed->m_stop();
}
