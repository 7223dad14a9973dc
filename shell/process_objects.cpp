#include "shell/process_objects.h"

// Construction runs in this order and destruction in reverse, so the store
// outlives every window and its locks outlive the store.
CLockMultiThread g_lockPanel;
Json::Value g_noticeDoc;
CLockMultiThread g_lockNotice;
NoticeStore g_noticeStore;
std::atomic<int> g_bStayVisible{0};
