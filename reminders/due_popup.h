// SPDX-License-Identifier: MIT
// The pop-up of a due reminder as the desktop shows it: the reminder dialog above the
// other windows with the focus, and the desktop's notification beside it.
#pragma once

#include <functional>

#include "data/notice.h"
#include "reminders/notice_pass.h"
#include "reminders/waiting_reminders.h"

class CDlgNotice;

// User-interface thread. `onAnswer` gets the dialog's answer when it finishes, or an
// empty answer (the reminder stays as it was) when it is destroyed unanswered, the
// application ending; it is called once at most per way, the first call counting.
CDlgNotice* OpenDuePopup(const DueReminder& reminder, std::function<void(NoticeAnswer)> onAnswer);
