// SPDX-License-Identifier: MIT
// The scheduler's settings document, "notice_data" in the settings file: read into
// g_noticeDoc when the scheduler starts and written back when its thread ends.
#pragma once

// Replaces g_noticeDoc with the stored document (empty when there is none or it is damaged).
void LoadNoticeDoc();

// Stores g_noticeDoc under g_lockPanel. The helper is ending and waits for this: another
// process that holds the settings file keeps it waiting a few seconds at most, and a
// failure is said on stderr.
void WriteBackNoticeDoc();

// Empties g_noticeDoc.
void ClearNoticeDoc();
