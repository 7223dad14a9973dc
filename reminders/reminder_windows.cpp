// SPDX-License-Identifier: MIT
#include "reminders/reminder_windows.h"

#include <deque>
#include <utility>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QComboBox>
#include <QWidget>

#include "data/interval_table.h"
#include "desktop/front_window.h"
#include "reminders/dialog_task_list.h"
#include "reminders/dlg_notice.h"
#include "reminders/process_objects.h"
#include "reminders/quick_add_window.h"
#include "reminders/repeat_window.h"

namespace {
// How often a queued open tries the store lock again; a pass holds it for as long as
// its reminders are shown.
constexpr int kRetryMilliseconds = 25;

// One open waiting for the store lock. Just one of the two functions ever runs: `open` when the
// lock comes free, or `cancelled` when CloseReminderWindows empties the queue first.
struct PendingOpen {
    std::function<void()> open;       // runs while this thread holds g_lockNotice
    std::function<void()> cancelled;  // the caller's onClosed
};

// Touched only on the user-interface thread, so it needs no lock of its own.
std::deque<PendingOpen>& PendingOpens() {
    static std::deque<PendingOpen> pending;
    return pending;
}

QTimer* RetryTimer();

// Runs on each timer tick and opens queued windows from the front until the queue is empty. When
// the lock is busy it returns with the timer still running, and the next tick goes on from the
// same entry.
void RunPendingOpens() {
    std::deque<PendingOpen>& pending = PendingOpens();
    while (!pending.empty()) {
        if (!g_lockNotice.TryLock()) return;
        // Taken off the queue before it runs, so an open that reaches this queue again cannot find
        // itself still at the front.
        PendingOpen next = std::move(pending.front());
        pending.pop_front();
        next.open();
        // Gives back this function's hold only. A window just built has locked again in its
        // constructor and keeps its own hold until it is destroyed.
        g_lockNotice.Unlock();
    }
    RetryTimer()->stop();
}

QTimer* RetryTimer() {
    // The timer belongs to the application and goes with it; the QPointer then turns null, so no
    // later call gets a dangling timer.
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(kRetryMilliseconds);
        QObject::connect(timer, &QTimer::timeout, timer, &RunPendingOpens);
    }
    return timer;
}

bool OpenWhenStoreFree(std::function<void()> open, std::function<void()> cancelled) {
    std::deque<PendingOpen>& pending = PendingOpens();
    // A non-empty queue sends even an open that could have the lock to the back, or it would
    // overtake the earlier ones.
    if (pending.empty() && g_lockNotice.TryLock()) {
        open();
        g_lockNotice.Unlock();
        return true;
    }
    pending.push_back({std::move(open), std::move(cancelled)});
    RetryTimer()->start();
    return false;
}

// Shows a dialog that deletes itself when it has finished, then tells the caller.
void ShowOwnedDialog(QDialog* dialog, std::function<void()> onClosed) {
    // Connected before the dialog is shown. deleteLater only schedules the deletion, so the dialog
    // still exists, and still holds its lock, while `onClosed` runs.
    QObject::connect(
        dialog, &QDialog::finished, dialog,
        [dialog, onClosed = std::move(onClosed)] {
            dialog->deleteLater();
            if (onClosed) onClosed();
        },
        Qt::SingleShotConnection);
    BringToFront(dialog);
}
}  // namespace

bool OpenNewNoticeDialog(std::function<void()> onClosed, std::optional<int32_t> interval) {
    // Copied before the lambda below moves `onClosed` away; the open and the cancel path each need
    // one.
    auto cancelled = onClosed;
    return OpenWhenStoreFree(
        [onClosed = std::move(onClosed), interval] {
            auto* dialog = new CDlgNotice;
            ShowOwnedDialog(dialog, onClosed);
            // Shown, so the dialog has filled its combo box.
            if (interval) dialog->m_cbInterval->setCurrentIndex(IndexForInterval(*interval));
        },
        std::move(cancelled));
}

bool OpenTaskList(std::function<void()> onClosed) {
    auto cancelled = onClosed;
    return OpenWhenStoreFree([onClosed = std::move(onClosed)] { ShowOwnedDialog(new CDialogTaskList, onClosed); },
                             std::move(cancelled));
}

bool OpenRepeatWindow(std::function<void()> onClosed) {
    auto cancelled = onClosed;
    return OpenWhenStoreFree([onClosed = std::move(onClosed)] { ShowOwnedDialog(new RepeatWindow, onClosed); },
                             std::move(cancelled));
}

bool OpenQuickAdd(int32_t interval, std::function<void()> onClosed) {
    static QPointer<QuickAddWindow> open;
    if (open) {
        BringToFront(open);
        if (onClosed) onClosed();
        return true;
    }
    auto cancelled = onClosed;
    return OpenWhenStoreFree(
        [interval, onClosed = std::move(onClosed)] {
            // Asked for again while the first open waited for the store.
            if (open) {
                BringToFront(open);
                if (onClosed) onClosed();
                return;
            }
            open = new QuickAddWindow(interval);
            ShowOwnedDialog(open, onClosed);
        },
        std::move(cancelled));
}

QWidget* ShownReminderWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const bool reminderWindow = qobject_cast<CDlgNotice*>(window) || qobject_cast<CDialogTaskList*>(window) ||
                                    qobject_cast<RepeatWindow*>(window) || qobject_cast<QuickAddWindow*>(window);
        if (reminderWindow && window->isVisible()) return window;
    }
    return nullptr;
}

void CloseReminderWindows() {
    std::deque<PendingOpen> cancelled;
    cancelled.swap(PendingOpens());
    if (QCoreApplication::instance()) RetryTimer()->stop();
    for (PendingOpen& open : cancelled) {
        if (open.cancelled) open.cancelled();
    }

    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) windows.append(window);
    for (const QPointer<QWidget>& window : windows) {
        if (auto* notice = qobject_cast<CDlgNotice*>(window.data())) {
            notice->Discard();
        } else if (auto* list = qobject_cast<CDialogTaskList*>(window.data())) {
            list->Discard();
        } else if (auto* repeat = qobject_cast<RepeatWindow*>(window.data())) {
            repeat->Discard();
        } else if (auto* quick = qobject_cast<QuickAddWindow*>(window.data())) {
            quick->Discard();
        }
    }
}
