# SPDX-License-Identifier: MIT
# Sourced (after xvfb.sh) by the tests of where the helper's keyboard goes, on an X server
# (Xvfb, or a compositor's XWayland). Expects `helper` (the program) and `desk` (a name for
# the messages). Gives: shown, x_focus, focus_on, focus_off_the_cloud, alive, add_due,
# popup_gone, finished, start_helper (sets pid), answer_with_enter.
data="${XDG_DATA_HOME:-$HOME/.local/share}/tavro"

shown() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep .; }
x_focus() { xdotool getwindowfocus 2>/dev/null; }
focus_on() { [ "$(x_focus)" = "$1" ]; }
# The keyboard is not on the cloud or its panels (the window that has it, if any, is
# another one).
focus_off_the_cloud() {
    local w
    w=$(x_focus) || return 0
    case "$(xdotool getwindowname "$w" 2>/dev/null)" in
    TavroHelper | "TavroHelper search" | "TavroHelper tools") return 1 ;;
    esac
    return 0
}
alive() { kill -0 "$pid" 2>/dev/null; }
add_due() {
    local now
    now=$(date +%s)
    sqlite3 "$data/notice.db" "INSERT INTO INFO (isOver,noticeAddTime,noticeTime,noticeInterval,noticeContent)
      VALUES (0,$now,$((now - 5)),300,'$1');" || fail "could not add \"$1\""
}
popup_gone() { ! shown Dialog; }
finished() { [ "$(sqlite3 "$data/notice.db" "SELECT isOver FROM INFO WHERE noticeContent = '$1';")" = 1 ]; }

start_helper() {
    rm -rf "$data"
    "$helper" >>"$HOME/helper.log" 2>&1 &
    pid=$!
    track_pid "$pid"
    WAIT_TRIES=300 wait_for shown TavroHelper || fail "$desk: the helper shows no cloud"
    sleep 0.5
}

# A pop-up answered with Enter, then Enter again; one answered with Enter held down past
# the key's repeat delay.
answer_with_enter() {
    add_due "answered with Enter"
    WAIT_TRIES=100 wait_for shown Dialog || fail "$desk: no pop-up"
    local popup
    popup=$(shown Dialog)
    wait_for focus_on "$popup" || fail "$desk: the pop-up has not the keyboard"
    xdotool key Return
    WAIT_TRIES=100 wait_for popup_gone || fail "$desk: Enter did not answer the pop-up"
    wait_for finished "answered with Enter" || fail "$desk: Enter did not finish the reminder"
    focus_off_the_cloud || fail "$desk: the keyboard went to the cloud when the pop-up closed"
    xdotool key Return
    sleep 1
    alive || fail "$desk: a second Enter after the pop-up's answer ended the helper"

    add_due "held Enter"
    WAIT_TRIES=100 wait_for shown Dialog || fail "$desk: no second pop-up"
    popup=$(shown Dialog)
    wait_for focus_on "$popup" || fail "$desk: the second pop-up has not the keyboard"
    xdotool keydown Return
    sleep 2
    xdotool keyup Return
    WAIT_TRIES=100 wait_for popup_gone || fail "$desk: a held Enter did not answer the pop-up"
    sleep 1
    alive || fail "$desk: an Enter held down on the pop-up ended the helper"
    focus_off_the_cloud || fail "$desk: the keyboard went to the cloud after a held Enter"
}
