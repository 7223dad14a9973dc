// SPDX-License-Identifier: MIT
// The process-wide objects of TavroHelper. They are defined, in this order, in
// process_objects.cpp, which only the program (and the tests) link.
#pragma once

#include <atomic>

#include <json/value.h>

#include "data/locks.h"
#include "data/notice_store.h"
#include "reminders/stay_visible_flag.h"

// The locks are never destroyed: a lock's destructor waits for its holder, and an
// exit() from inside Qt (its X connection breaking) runs the destructors while the
// scheduler thread may still hold one.
extern CLockMultiThread& g_lockPanel;   // tool panel's new-reminder flag, save of notice_data
extern Json::Value g_noticeDoc;         // the "notice_data" settings document
extern CLockMultiThread& g_lockNotice;  // every call into g_noticeStore
extern NoticeStore g_noticeStore;       // opened at load; the process ends with 0 when it cannot be
extern StayVisibleFlag g_bStayVisible;  // while 1 the floating widget does not hide
