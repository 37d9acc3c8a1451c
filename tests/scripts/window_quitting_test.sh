#!/usr/bin/env bash
# Leaving the window while the palette is edited, under a window manager
# (openbox) on a virtual X server of the test's own: Esc asks in the title,
# in a window and in fullscreen, and a second Esc quits, Enter saves, another
# key goes on editing; without an edit, or from a key script, one Esc quits.
# Ctrl+Q and Ctrl+W ask as closing the window does; a second close request
# while that question is up asks nothing more. SIGINT and SIGTERM with an
# edit end the program by the signal and say that the edits were not saved.
#
# Usage: window_quitting_test.sh QUILLMAR MAKE_SAMPLE_PICTURE
source "$(dirname "${BASH_SOURCE[0]}")/test_library.sh"
begin_test "$@"

require_tools Xvfb xdotool xprop xwininfo c++ openbox perl
build_x_window_probe
c++ -O1 -o "$work/close_window" "$here/close_window.cpp" -lX11
start_x 1024x768 openbox
"$make_sample_picture" "$work/original.pcx"

# The sample picture's register a holds 00h; Space on it makes 20h.
edited_title="QUILLMAR - *pic.pcx - a 20h #550000"
closing_question="QUILLMAR: save the palette?"
quit_question="QUILLMAR - unsaved: Esc again quits without saving, Enter saves"

# dialog_up TITLE: whether a dialog of that title is on the screen now.
dialog_up() {
    xwininfo -root -tree | awk -v name=" \"$1\": " 'index($0, name) { found = 1 } END { exit !found }'
}

still_running() {
    sleep 0.5
    kill -0 "$program_pid" 2>/dev/null || fail "$1: the program ended"
}

# start_edited [NAME=VALUE...]: the program with register a flipped, as the
# title shows.
start_edited() {
    start_program "$@"
    [[ -n "$window" ]] || return 1
    press "$window" space
    title_is "Space" "$edited_title"
}

echo "window quitting test on DISPLAY=$DISPLAY"

# With an edit, Esc asks in the title; a second Esc quits with nothing
# written, Enter saves, and another key goes on editing and does what it
# does (Right moves the cursor), after which Esc asks again. A held Esc asks
# once. Without an edit Esc quits at once.
if start_edited; then
    xdotool key Escape
    title_is "Esc with an edit" "$quit_question"
    still_running "Esc with an edit"
    xdotool key Escape
fi
check_ended_cleanly "Esc twice"

if start_edited; then
    xdotool key Escape
    title_is "Esc" "$quit_question"
    xdotool key Return
fi
check_exit "Esc, then Enter"
[[ $(od -An -tx1 -j16 -N3 "$work/pic.pcx" | tr -d ' ') == 550000 ]] || fail "Esc, then Enter did not save the edit"

if start_edited; then
    xdotool key Escape
    title_is "Esc" "$quit_question"
    xdotool key Right
    title_is "Esc, then Right" "QUILLMAR - *pic.pcx - b 01h #0000AA"
    xdotool keydown Escape
    title_is "Esc held down" "$quit_question"
    sleep 1   # long enough for the key to repeat
    xdotool keyup Escape
    still_running "Esc held down"
    xdotool key Escape
fi
check_ended_cleanly "Esc, Right, Esc held, Esc"

# Ctrl+[ is Esc to the program, and asks as Esc does.
if start_edited; then
    xdotool key ctrl+bracketleft
    title_is "Ctrl+[ with an edit" "$quit_question"
    still_running "Ctrl+[ with an edit"
    xdotool key ctrl+bracketleft
fi
check_ended_cleanly "Ctrl+[ twice"

start_program
[[ -n "$window" ]] && press "$window" Escape
check_ended_cleanly "Esc without an edit"

# In fullscreen, where Esc is what people press to leave it and no title is
# seen, Esc with an edit leaves it and asks.
if start_edited; then
    xdotool key F11
    wait_for 50 eval '[[ "$(window_geometry "$window" | cut -d " " -f 3-4)" == "1024 768" ]]' ||
        fail "F11 did not make the window fullscreen"
    xdotool key Escape
    title_is "Esc in fullscreen" "$quit_question"
    wait_for 50 eval '[[ "$(window_geometry "$window" | cut -d " " -f 3-4)" != "1024 768" ]]' ||
        fail "Esc in fullscreen with an edit kept the window fullscreen"
    xdotool key Escape
fi
check_ended_cleanly "Esc twice in fullscreen"

# A key script types its Esc as the program takes it, in a window as
# without one: one Esc quits.
for display in window headless; do
    cp "$work/original.pcx" "$work/pic.pcx"
    status=0
    (cd "$work" && QUILLMAR_DISPLAY=$display QUILLMAR_KEYS="Space Esc" exec timeout 20 "$quillmar" pic.pcx \
        </dev/null >"$work/output" 2>&1) || status=$?
    [[ $status -eq 0 ]] || fail "the key script Space Esc, $display: exit code $status: $(cat "$work/output")"
    cmp -s "$work/original.pcx" "$work/pic.pcx" || fail "the key script Space Esc, $display: the file was changed"
done

# Five close requests in a row ask once: those that came while the question
# was up are not asked again after Cancel.
if start_edited; then
    for _ in 1 2 3 4 5; do "$work/close_window" "$window"; done
    answer_dialog "$closing_question" Escape || fail "five closes asked nothing"
    sleep 1.5
    dialog_up "$closing_question" && {
        fail "five closes: the question came again after Cancel"
        answer_dialog "$closing_question" Escape
    }
    still_running "five closes and Cancel"
    "$work/close_window" "$window"
    answer_dialog "$closing_question" Return || fail "a close after Cancel asked nothing"
fi
check_exit "five closes, Cancel, a close and Save"
[[ $(od -An -tx1 -j16 -N3 "$work/pic.pcx" | tr -d ' ') == 550000 ]] || fail "Save after five closes did not write the edit"

# start_watched [edited|asking]: as start_program, under a parent that
# writes to $work/end how the program ended, "exit N" or "signal N", which
# the shell's status does not tell apart; `edited` flips register a first,
# `asking` presses Esc after too.
start_watched() {
    cp "$work/original.pcx" "$work/pic.pcx"
    rm -f "$work/pid" "$work/end"
    (cd "$work" && exec perl -e 'my $pid = fork // die "fork: $!";
        if ($pid == 0) { exec { $ARGV[0] } @ARGV or die "exec: $!" }
        open my $file, ">", "pid" or die; print $file "$pid\n"; close $file;
        waitpid $pid, 0;
        open $file, ">", "end" or die;
        print $file $? & 127 ? "signal " . ($? & 127) : "exit " . ($? >> 8), "\n"' \
        env --default-signal=INT,TERM "$quillmar" pic.pcx </dev/null >"$work/output" 2>&1) &
    watcher_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^QUILLMAR - pic\.pcx( - |$)' | head -n 1) || true
    program_pid=$(cat "$work/pid" 2>/dev/null) || true
    [[ -n "$window" && -n "$program_pid" ]] || { fail "no window titled \"QUILLMAR - pic.pcx\" appeared"; return 1; }
    focus "$window"
    [[ "$1" == none ]] && return
    xdotool key space
    title_is "Space" "$edited_title"
    [[ "$1" == edited ]] && return
    xdotool key Escape
    title_is "Esc" "$quit_question"
}

# SIGINT and SIGTERM, as Ctrl+C in the terminal and the system send them:
# with an edit, the program ends by that signal, with nothing written, and
# says so; without one it ends as Esc does, saying nothing.
for case in INT:none TERM:none INT:edited TERM:edited TERM:asking; do
    signal=${case%%:*}
    state=${case#*:}
    how="SIG$signal, $state"
    if [[ $state == none ]]; then
        expected_end="exit 0" expected_output=
    else
        expected_end="signal $(kill -l "$signal")"
        expected_output="quillmar: quit by SIG$signal; the palette edits were not saved"
    fi
    if start_watched "$state"; then
        kill -"$signal" "$program_pid"
        wait_for 200 test -s "$work/end" || { kill -KILL "$program_pid"; fail "$how: the program did not end"; }
    fi
    wait "$watcher_pid" || true
    program_pid=
    [[ "$(cat "$work/end" 2>/dev/null)" == "$expected_end" ]] ||
        fail "$how: the program's end was \"$(cat "$work/end" 2>/dev/null)\", not \"$expected_end\""
    [[ "$(cat "$work/output")" == "$expected_output" ]] ||
        fail "$how: said \"$(cat "$work/output")\", not \"$expected_output\""
    cmp -s "$work/original.pcx" "$work/pic.pcx" || fail "$how: the file was changed"
done

# Ctrl+Q and Ctrl+W close the window as its button does: with an edit they
# ask, and Cancel keeps the window and the edit, Save writes it; without one
# they end at once.
if start_edited; then
    xdotool key ctrl+q
    answer_dialog "$closing_question" Escape || fail "Ctrl+Q with an edit asked nothing"
    still_running "Ctrl+Q and Cancel"
    title_is "Ctrl+Q and Cancel" "$edited_title"
    press "$window" ctrl+w
    answer_dialog "$closing_question" Return || fail "Ctrl+W with an edit asked nothing"
fi
check_exit "Ctrl+W and Save"
[[ $(od -An -tx1 -j16 -N3 "$work/pic.pcx" | tr -d ' ') == 550000 ]] || fail "Ctrl+W and Save did not write the edit"
for key in ctrl+q ctrl+w; do
    start_program
    [[ -n "$window" ]] && press "$window" "$key"
    check_ended_cleanly "$key without an edit"
done

end_test
