// SPDX-License-Identifier: MIT
// The auto timer that rests where a tick changes nothing, against the plain machine that
// ticks every 100 ms for ever: fed the same recorded input, both must show and hide the
// widget at the same moments.
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "shell/auto_tick_schedule.h"
#include "shell/auto_visibility.h"

namespace {

// A recorded list of inputs is replayed twice over simulated milliseconds, with no real timer.
// Both replays drive a World, which holds the input state, hands each tick a sample of it and logs
// when the widget shows or hides. PlainMachine ticks on every period, while RestingTimer ticks
// only when AutoTickSchedule says so and wakes it for the inputs that ask for it. The first test
// compares the two logs and the tick counts, and the rest check single rules of the schedule.
enum class Input { PointerIn, PointerOut, ButtonDown, ButtonUp, DialogOpened, DialogClosed, Typed };

// Entries must be in ascending time order: both replays walk the list once with a single index and
// never look back.
struct Recorded {
    int64_t atMs;
    Input input;
};

using Changes = std::vector<std::pair<int64_t, bool>>;  // when, shown

// At one tick per 100 ms the plain machine makes 900 ticks in this span. The last recorded input
// is at 41'100, which leaves time for the hide that follows it.
constexpr int64_t kEndMs = 90'000;

// What the user and the dialogs do, and what the widget shows.
struct World {
    AutoVisibility visibility;
    StayVisibleFlag stay;
    bool shown = true;
    bool pointerIn = false;
    bool buttonDown = false;
    Changes changes;

    // The pointer counts only while the widget is shown and the button only while it is hidden. A
    // button still held when the widget appears is therefore no longer seen as a hold.
    AutoTickInput Sample() const { return {shown, shown && pointerIn, !shown && buttonDown}; }

    // Applies one input; true when the widget would wake its timer for it.
    bool Apply(Input input) {
        switch (input) {
        case Input::PointerIn: pointerIn = true; return false;
        case Input::PointerOut: pointerIn = false; return false;
        case Input::ButtonDown: buttonDown = true; return !shown;  // a raw press while hidden
        case Input::ButtonUp: buttonDown = false; return false;
        case Input::DialogOpened: stay = 1; return false;
        case Input::DialogClosed: stay = 0; return true;
        case Input::Typed: visibility.UpdateIdleTicks(false); return true;
        }
        return false;
    }

    AutoTickAction Tick(int64_t nowMs) {
        const AutoTickAction action = visibility.Tick(Sample(), stay);
        if (action != AutoTickAction::None) {
            shown = action == AutoTickAction::ShowAll;
            changes.emplace_back(nowMs, shown);
        }
        return action;
    }
};

struct Outcome {
    Changes changes;
    int ticks = 0;
};

Outcome PlainMachine(const std::vector<Recorded>& inputs) {
    World world;
    Outcome run;
    size_t next = 0;
    for (int64_t t = AutoTickSchedule::kPeriodMs; t <= kEndMs; t += AutoTickSchedule::kPeriodMs) {
        // Inputs due at or before this tick go in first, the same tie rule as in RestingTimer, or
        // a press on a tick would be counted one tick apart. The wake result is ignored because
        // this machine never rests.
        for (; next < inputs.size() && inputs[next].atMs <= t; ++next) world.Apply(inputs[next].input);
        world.Tick(t);
        ++run.ticks;
    }
    run.changes = world.changes;
    return run;
}

Outcome RestingTimer(const std::vector<Recorded>& inputs) {
    World world;
    AutoTickSchedule schedule;
    schedule.Start(0, true);
    Outcome run;
    size_t next = 0;
    for (;;) {
        // A resting timer and a used-up list both count as infinitely late, so when neither has
        // anything left the smaller of the two exceeds kEndMs and the loop ends.
        const int64_t tickAt = schedule.Running() ? schedule.NextTickMs() : std::numeric_limits<int64_t>::max();
        const int64_t inputAt = next < inputs.size() ? inputs[next].atMs : std::numeric_limits<int64_t>::max();
        if (std::min(tickAt, inputAt) > kEndMs) break;
        if (inputAt <= tickAt) {
            if (world.Apply(inputs[next++].input)) schedule.Wake(inputAt);
            continue;
        }
        // Kept from before the tick, because Tick may flip shown and the schedule must be told
        // what the tick acted on.
        const AutoTickInput seen = world.Sample();
        const AutoTickAction action = world.Tick(tickAt);
        if (action == AutoTickAction::ShowAll) schedule.Wake(tickAt);  // the windows were shown
        schedule.Ticked(seen, action, world.stay.load() != 0, tickAt);
        ++run.ticks;
    }
    run.changes = world.changes;
    return run;
}

std::string Describe(const Changes& changes) {
    std::string text;
    for (const auto& [at, shown] : changes) text += (shown ? " show@" : " hide@") + std::to_string(at);
    return text.empty() ? " none" : text;
}

TEST(AutoTickSchedule, RestingTimerShowsAndHidesExactlyLikeThePlainMachine) {
    using I = Input;
    // In the recording "held too short, then long enough", the press at 20'030 covers the ten
    // ticks from 20'100 to 21'000 and shows nothing. The one at 25'000 covers eleven ticks by
    // 26'000, and the widget shows there.
    const std::vector<std::pair<std::string, std::vector<Recorded>>> recordings = {
        {"left alone", {}},
        {"a pointer visit, then a dialog closed later",
         {{2'345, I::PointerIn}, {2'700, I::PointerOut}, {30'050, I::DialogOpened}, {31'020, I::DialogClosed}}},
        {"a dialog open and closed while shown, one of them between two ticks",
         {{3'000, I::DialogOpened}, {4'000, I::DialogClosed}, {6'010, I::DialogOpened}, {6'050, I::DialogClosed}}},
        {"typing while the count runs and while the flag rests it",
         {{5'010, I::Typed},
          {9'990, I::Typed},
          {16'000, I::DialogOpened},
          {17'000, I::Typed},
          {18'500, I::DialogClosed}}},
        {"held too short, then long enough, while hidden",
         {{20'030, I::ButtonDown}, {21'050, I::ButtonUp}, {25'000, I::ButtonDown}, {27'000, I::ButtonUp}}},
        {"held across the hide", {{9'950, I::ButtonDown}, {12'000, I::ButtonUp}}},
        {"clicks between two ticks while hidden, and a press on the tick itself",
         {{15'010, I::ButtonDown},
          {15'060, I::ButtonUp},
          {15'300, I::ButtonDown},
          {15'300, I::ButtonUp},
          {40'000, I::ButtonDown},
          {41'100, I::ButtonUp}}},
        {"a dialog opened while hidden and closed after a show",
         {{12'000, I::DialogOpened}, {14'000, I::ButtonDown}, {16'000, I::ButtonUp}, {20'000, I::DialogClosed}}},
    };
    for (const auto& [name, inputs] : recordings) {
        SCOPED_TRACE(name);
        const Outcome plain = PlainMachine(inputs);
        const Outcome resting = RestingTimer(inputs);
        EXPECT_EQ(Describe(resting.changes), Describe(plain.changes));
        // Without this, two empty logs would compare equal and prove nothing. The tick bound below
        // is 450, half of the plain machine's 900.
        EXPECT_FALSE(plain.changes.empty());
        EXPECT_LT(resting.ticks, plain.ticks / 2);
    }
}

TEST(AutoTickSchedule, HidesOnTheHundredthTickAndRestsUntilAPress) {
    const Outcome run = RestingTimer({});
    ASSERT_EQ(Describe(run.changes), " hide@10000");
    EXPECT_EQ(run.ticks, 101);  // one more to see the button up
}

TEST(AutoTickSchedule, LateTicksKeepTheGridAndWithoutPressReportsTheHiddenWidgetAsks) {
    AutoTickSchedule schedule;
    schedule.Start(1'000, false);
    EXPECT_EQ(schedule.NextTickMs(), 1'100);
    const AutoTickInput hidden{false, false, false};
    schedule.Ticked(hidden, AutoTickAction::None, false, 1'350);  // late: 1200 and 1300 are gone
    ASSERT_TRUE(schedule.Running());
    EXPECT_EQ(schedule.NextTickMs(), 1'400);
    // The tick due at 1'400 came at 1'399, so the next is 1'500; 1'400 again would run the same
    // tick twice.
    schedule.Ticked(hidden, AutoTickAction::None, false, 1'399);  // a hair early
    EXPECT_EQ(schedule.NextTickMs(), 1'500);

    schedule.Start(0, true);
    schedule.Ticked(hidden, AutoTickAction::None, false, 100);
    EXPECT_FALSE(schedule.Running());
    schedule.Wake(1'234);
    ASSERT_TRUE(schedule.Running());
    // The grid still counts from the start at 0, so a wake at 1'234 ticks at 1'300 and not at
    // 1'334.
    EXPECT_EQ(schedule.NextTickMs(), 1'300);
    schedule.Wake(1'250);  // already running: no change
    EXPECT_EQ(schedule.NextTickMs(), 1'300);
}

TEST(AutoTickSchedule, WakeBeforeStartDoesNothing) {
    AutoTickSchedule schedule;
    schedule.Wake(500);
    EXPECT_FALSE(schedule.Running());
}

}  // namespace
