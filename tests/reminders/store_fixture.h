// SPDX-License-Identifier: MIT
// The process-wide store of the window tests: emptied between tests, read back whole.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/notice.h"
#include "data/notice_db.h"

// Deletes every reminder, pending or done.
void ClearStore();
// Every reminder, pending first, then done.
std::vector<sNotice> AllNotices();
std::optional<sNotice> FindNotice(int64_t id);
// The same through a connection of its own, without g_lockNotice: for reading while a
// scheduler pass holds the lock and waits for this thread.
std::optional<sNotice> PeekNotice(int64_t id);
// Marks a stored reminder done.
void MarkDone(int64_t id);
// While refused, every insert, update and delete of the process-wide store fails the way
// a read-only file fails, and reads go on working. Works as root, where file modes do not.
void RefuseStoreWrites();
void AllowStoreWrites();
// Stores a pending reminder and returns its ID.
int64_t AddNotice(const std::string& text, int32_t due, int32_t interval, int32_t addTime = NowSeconds32());
// Makes the stored reminder `id` repeat as `series` says (table RECURRENCE); false when the
// store refused.
[[nodiscard]] bool SetStoredSeries(int64_t id, const RepeatSeries& series);
// Closes every reminder window without storing, and lets their deletion run.
void CloseReminderWindowsNow();
