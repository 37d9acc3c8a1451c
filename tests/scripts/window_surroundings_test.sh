#!/usr/bin/env bash
# The window in a world that moves while it waits, on virtual X servers of the
# test's own: another program replaces the picture, a second copy of the
# program opens it, the X server refuses the program or goes away while it
# waits with its standard error closed. However the run ends, the picture is
# as the world left it, and no line of the program's or of the X library's
# lands in it.
#
# Usage: window_surroundings_test.sh QUILLMAR MAKE_SAMPLE_PICTURE
source "$(dirname "${BASH_SOURCE[0]}")/test_library.sh"
begin_test "$@"

require_tools Xvfb xauth xdotool xprop xwininfo mcookie
build_x_window_probe
start_x 1024x768 openbox
"$make_sample_picture" "$work/original.pcx"
# The same picture with its first palette register changed: another
# program's edit, which the program must leave as it is.
cp "$work/original.pcx" "$work/edited.pcx"
printf '\x77' | dd of="$work/edited.pcx" bs=1 seek=16 conv=notrunc status=none

# check_failed HOW MESSAGE: the program ended with exit 1 and said MESSAGE.
check_failed() {
    local how=$1 message=$2 status=0
    wait_for 200 eval '! kill -0 "$program_pid" 2>/dev/null' || { kill -KILL "$program_pid"; fail "$how: the program did not end"; }
    wait "$program_pid" || status=$?
    program_pid=
    [[ $status -eq 1 ]] || fail "$how: exit code $status, not 1"
    [[ "$(cat "$work/output")" == "$message" ]] || fail "$how: said \"$(cat "$work/output")\", not \"$message\""
}

# start_second_editor: a second copy of the program on pic.pcx while the
# first holds it, as `second` and `second_pid`; false, the copy ended, when
# no window titled "(in use)" came.
start_second_editor() {
    (cd "$work" && exec env --default-signal=INT,TERM "$quillmar" pic.pcx </dev/null >"$work/second.output" 2>&1) &
    second_pid=$!
    second=$(timeout 20 xdotool search --sync --onlyvisible --name '^QUILLMAR - pic\.pcx \(in use\)( - |$)' | head -n 1) || true
    [[ -n "$second" ]] && return 0
    kill -KILL "$second_pid"
    return 1
}

echo "window surroundings test on DISPLAY=$DISPLAY"

# Replaced by rename while the window waits: the edit is refused, and the
# file now under the name is the other program's, byte for byte.
start_program
if [[ -n "$window" ]]; then
    cp "$work/edited.pcx" "$work/new.pcx"
    mv "$work/new.pcx" "$work/pic.pcx"
    press "$window" Right space Return
    # The person is told, and the window stays with the edit until Esc,
    # which asks first, and Esc again.
    answer_dialog "QUILLMAR: the file was changed" Return || fail "replaced by rename: no dialog said why the save was refused"
    press "$window" Escape Escape
    check_failed "replaced by rename" \
        "quillmar: could not save the palette to pic.pcx: it was replaced or removed since it was opened"
    cmp -s "$work/edited.pcx" "$work/pic.pcx" || fail "replaced by rename: the new file was written to"
fi

# Reload after the refusal: the dialog's second button reads the file again
# as the other program left it; the edit is gone, and Esc then quits at once.
start_program
if [[ -n "$window" ]]; then
    press "$window" Right space
    cp "$work/edited.pcx" "$work/pic.pcx"
    touch -d '+2 seconds' "$work/pic.pcx"
    press "$window" Return
    dialog=$(find_dialog "QUILLMAR: the file was changed") || fail "reload: no dialog offered it"
    if [[ -n "$dialog" ]]; then
        eval "$(xdotool getwindowgeometry --shell "$dialog")"
        # OK and Reload stand side by side at the dialog's foot, centred.
        xdotool mousemove --window "$dialog" $((WIDTH / 2 + 45)) $((HEIGHT - 40)) click 1
        wait_for 100 eval '[[ "$(xdotool getwindowname "$window")" == "QUILLMAR - pic.pcx - b 01h #0000AA" ]]' ||
            fail "reload: the title is \"$(xdotool getwindowname "$window")\", not the file's palette read again"
        press "$window" Escape
        check_exit "reload"
        cmp -s "$work/edited.pcx" "$work/pic.pcx" || fail "reload: the other program's file was written to"
    fi
fi

# Two editors: the second opens the picture for reading only and says why in
# its title; its Enter saves nothing; the first one's save still goes in.
start_program
first=$window first_pid=$program_pid
if [[ -n "$first" ]]; then
    if ! start_second_editor; then
        fail "two editors: the second window's title does not say \"(in use)\""
    else
        press "$second" Right space Return
        answer_dialog QUILLMAR Return || fail "two editors: no dialog said why the save was refused"
        press "$second" Escape Escape
        program_pid=$second_pid
        wait_for 200 eval '! kill -0 "$second_pid" 2>/dev/null' || true
        cp "$work/second.output" "$work/output"
        check_failed "two editors" "quillmar: could not save the palette to pic.pcx: another QUILLMAR is editing it"
        cmp -s "$work/original.pcx" "$work/pic.pcx" || fail "two editors: the second one wrote to the file"
    fi
    program_pid=$first_pid
    press "$first" Down space Return
    check_exit "two editors, the first saving"
    cmp -s "$work/original.pcx" "$work/pic.pcx" && fail "two editors: the first one's save did not go in"
fi

# The second editor saves once the first has gone: its save takes the lock
# the first let go of, and its title loses "(in use)".
start_program
first=$window first_pid=$program_pid
if [[ -n "$first" ]]; then
    if ! start_second_editor; then
        fail "the first gone: the second window's title does not say \"(in use)\""
    else
        press "$first" Escape
        program_pid=$first_pid
        check_exit "the first gone: the first quitting"
        press "$second" Right space
        press "$second" ctrl+s
        wait_for 100 eval '[[ "$(xdotool getwindowname "$second")" != *"(in use)"* ]]' ||
            fail "the first gone: the title still says (in use) after the save"
        press "$second" Return
        program_pid=$second_pid
        check_exit "the first gone: the second saving"
        cmp -s "$work/original.pcx" "$work/pic.pcx" && fail "the first gone: the second one's save did not go in"
    fi
fi

# With standard error closed (`2>&-`), as some launchers start programs, the
# picture must not take descriptor 2: the X library writes there when the
# server refuses the program, or goes away while it waits.
cp "$work/original.pcx" "$work/pic.pcx"
refusing=99
while [[ -e /tmp/.X11-unix/X$refusing || -e /tmp/.X$refusing-lock ]]; do refusing=$((refusing + 1)); done
xauth -q -f "$work/cookies" add ":$refusing" . "$(mcookie)"
Xvfb ":$refusing" -auth "$work/cookies" -nolisten tcp >"$work/refusing.log" 2>&1 &
x_processes+=("$!")
wait_for 100 test -e "/tmp/.X11-unix/X$refusing" || fail "the refusing X server did not start"
status=0
(cd "$work" && DISPLAY=":$refusing" XAUTHORITY=/dev/null exec timeout 20 "$quillmar" pic.pcx </dev/null >/dev/null 2>&-) || status=$?
[[ $status -eq 1 ]] || fail "a refusing X server, stderr closed: exit code $status, not 1"
cmp -s "$work/original.pcx" "$work/pic.pcx" || fail "a refusing X server, stderr closed: the picture was written to"

start_x 640x480
gone_display=$DISPLAY gone_server=${x_processes[-1]}
cp "$work/original.pcx" "$work/pic.pcx"
(cd "$work" && exec "$quillmar" pic.pcx </dev/null >/dev/null 2>&-) &
program_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^QUILLMAR - pic\.pcx( - |$)' | head -n 1) || true
[[ -n "$window" ]] || fail "no window on $gone_display"
kill -KILL "$gone_server"
wait_for 200 eval '! kill -0 "$program_pid" 2>/dev/null' || { kill -KILL "$program_pid"; fail "the X server went away: the program did not end"; }
wait "$program_pid" || true
program_pid=
cmp -s "$work/original.pcx" "$work/pic.pcx" || fail "the X server went away, stderr closed: the picture was written to"

end_test
