// SPDX-License-Identifier: MIT
#include "reminders/process_objects.h"

// Construction runs in this order and destruction in reverse, so the store
// outlives every window; the locks outlive everything.
CLockMultiThread& g_lockPanel = *new CLockMultiThread;
Json::Value g_noticeDoc;
CLockMultiThread& g_lockNotice = *new CLockMultiThread;
NoticeStore g_noticeStore;
StayVisibleFlag g_bStayVisible;
