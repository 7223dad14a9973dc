// SPDX-License-Identifier: MIT
// The answers to a due or edited reminder, by the values the reminder dialog hands back in
// m_nState.
#pragma once

#include <cstdint>

enum class NoticeReply : int32_t {
    Finish = 0,    // "完成任务" (Done)
    None = 1,      // no answer; also the state callers give a dialog opened on an existing reminder
    Continue = 2,  // "继续执行" (Continue), a later choice, Escape, the close box: text, interval and time as given
};

// The dialog's m_nState as an answer: a value other than 0 and 2 is none.
constexpr NoticeReply ReplyOf(int32_t state) {
    return state == static_cast<int32_t>(NoticeReply::Finish)     ? NoticeReply::Finish
           : state == static_cast<int32_t>(NoticeReply::Continue) ? NoticeReply::Continue
                                                                  : NoticeReply::None;
}

constexpr int32_t StateOf(NoticeReply reply) { return static_cast<int32_t>(reply); }
