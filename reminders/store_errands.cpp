// SPDX-License-Identifier: MIT
#include "reminders/store_errands.h"

#include <atomic>
#include <deque>
#include <mutex>

#include <QCoreApplication>
#include <QMetaObject>

#include "reminders/process_objects.h"
#include "reminders/scheduler_signal.h"

namespace {
std::mutex g_queueLock;
std::deque<std::function<void()>> g_queue;  // under g_queueLock
std::atomic<size_t> g_waiting{0};

void RunOnInterfaceThreadIfFree() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) return;
    QMetaObject::invokeMethod(
        application,
        [] {
            // Held by the scheduler: its pass runs them while it waits.
            if (!g_lockNotice.TryLock()) return;
            RunStoreErrands();
            g_lockNotice.Unlock();
        },
        Qt::QueuedConnection);
}
}  // namespace

void RunStoreErrand(std::function<void()> errand) {
    {
        std::lock_guard<std::mutex> held(g_queueLock);
        g_queue.push_back(std::move(errand));
        ++g_waiting;
    }
    // A pass waiting for its pop-up's answer looks at the errands too.
    TheSchedulerSignal().Change([] {});
    RunOnInterfaceThreadIfFree();
}

void RunStoreErrands() {
    for (;;) {
        std::function<void()> next;
        {
            std::lock_guard<std::mutex> held(g_queueLock);
            if (g_queue.empty()) return;
            next = std::move(g_queue.front());
            g_queue.pop_front();
            --g_waiting;
        }
        next();
    }
}

bool StoreErrandsWaiting() { return g_waiting != 0; }

void HandOverStoreErrands() {
    if (StoreErrandsWaiting()) RunOnInterfaceThreadIfFree();
}
