#!/usr/bin/env bash
# Editing in the window under a window manager (openbox), on a virtual X
# server of the test's own: a left click on a bit flips it and on a letter
# moves the cursor, at the first size, at an odd size with black bars and in
# fullscreen, as the title tells; a click on the bars does nothing; F1 shows
# the keys in a dialog; closing the window with an edit asks, and Cancel
# keeps the window, Discard leaves the file and Save writes it; a run started
# as the desktop entry starts it shows its error in a dialog.
#
# Usage: window_editing_test.sh QUILLMAR MAKE_SAMPLE_PICTURE
source "$(dirname "${BASH_SOURCE[0]}")/test_library.sh"
begin_test "$@"

require_tools Xvfb xdotool xprop xwininfo c++ openbox
build_x_window_probe
c++ -O1 -o "$work/close_window" "$here/close_window.cpp" -lX11
start_x 1024x768 openbox
"$make_sample_picture" "$work/original.pcx"

# click_screen X Y: a left click on the point of the window that shows pixel
# (X, Y) of the 640x350 screen, the screen letterboxed at 4:3 in the window.
click_screen() {
    local x y width height
    read -r x y width height <<<"$(window_geometry "$window")"
    read -r x y < <(awk -v w="$width" -v h="$height" -v sx="$1" -v sy="$2" 'BEGIN {
        if (w * 3 >= h * 4) { aw = h * 4 / 3; ah = h } else { aw = w; ah = w * 3 / 4 }
        printf "%d %d\n", (w - aw) / 2 + (sx + 0.5) * aw / 640, (h - ah) / 2 + (sy + 0.5) * ah / 350 }')
    xdotool mousemove --window "$window" "$x" "$y" click 1
}

# The middle of text cell (ROW, COLUMN), in screen pixels.
cell() { echo "$(($2 * 8 + 4)) $(($1 * 14 + 7))"; }

echo "window editing test on DISPLAY=$DISPLAY"

start_program
if [[ -n "$window" ]]; then
    focus "$window"
    title_is "at the start" "QUILLMAR - pic.pcx - a 00h #000000"
    # Register d, row r: 03h gains its low-intensity red.
    click_screen $(cell 3 65)
    title_is "a click at the first size" "QUILLMAR - *pic.pcx - d 23h #55AAAA"
    xdotool windowsize --sync "$window" 901 500
    wait_for 50 eval '[[ "$(window_geometry "$window" | cut -d " " -f 3-4)" == "901 500" ]]' ||
        fail "the window did not take the odd size"
    click_screen $(cell 3 65)
    title_is "a click at an odd size" "QUILLMAR - pic.pcx - d 03h #00AAAA"
    xdotool mousemove --window "$window" 20 250 click 1
    sleep 0.3
    title_is "a click on the bar" "QUILLMAR - pic.pcx - d 03h #00AAAA"
    xdotool key F11
    wait_for 50 eval '[[ "$(window_geometry "$window" | cut -d " " -f 3-4)" == "1024 768" ]]' ||
        fail "F11 did not make the window fullscreen"
    # The letter of register e moves the cursor there and flips nothing.
    click_screen $(cell 2 66)
    title_is "a click on a letter in fullscreen" "QUILLMAR - pic.pcx - e 04h #AA0000"
    xdotool key F11
    xdotool key F1
    answer_dialog "QUILLMAR: keys" Return || fail "F1 showed no dialog of the keys"
    press "$window" space
    title_is "Space after the dialog" "QUILLMAR - *pic.pcx - e 24h #FF0000"
    # Closing with an edit asks; Cancel keeps the window and the edit.
    "$work/close_window" "$window"
    answer_dialog "QUILLMAR: save the palette?" Escape || fail "closing with an edit asked nothing"
    sleep 0.5
    kill -0 "$program_pid" 2>/dev/null || fail "Cancel ended the program"
    title_is "after Cancel" "QUILLMAR - *pic.pcx - e 24h #FF0000"
    # Discard, the middle one of Cancel, Discard and Save, leaves the file.
    "$work/close_window" "$window"
    if dialog=$(find_dialog "QUILLMAR: save the palette?"); then
        dialog_width=$(xwininfo -id "$dialog" | awk '/Width:/ { print $2 }')
        dialog_height=$(xwininfo -id "$dialog" | awk '/Height:/ { print $2 }')
        xdotool mousemove --window "$dialog" $((dialog_width / 2)) $((dialog_height - 41)) click 1
    else
        fail "closing again asked nothing"
    fi
fi
check_ended_cleanly "Discard"

# Save writes the edit, as Enter does, and ends.
start_program
if [[ -n "$window" ]]; then
    press "$window" space
    title_is "Space" "QUILLMAR - *pic.pcx - a 20h #550000"
    "$work/close_window" "$window"
    answer_dialog "QUILLMAR: save the palette?" Return || fail "closing with an edit asked nothing"
fi
check_exit "Save"
[[ $(od -An -tx1 -j16 -N3 "$work/pic.pcx" | tr -d ' ') == 550000 ]] || fail "Save did not write colour 0 as 55h 00h 00h"

# Started as the desktop entry starts it, a file that cannot be opened is
# told in a dialog as well as on standard error; from a terminal or a script,
# never in a dialog.
status=0
(cd "$work" && QUILLMAR_ERRORS=dialog exec "$quillmar" missing.pcx </dev/null >"$work/output" 2>&1) &
program_pid=$!
answer_dialog QUILLMAR Return || fail "the desktop's run showed no dialog of its error"
wait "$program_pid" || status=$?
program_pid=
[[ $status -eq 1 ]] || fail "the desktop's run: exit code $status, not 1"
[[ "$(cat "$work/output")" == "quillmar: cannot open missing.pcx: No such file or directory" ]] ||
    fail "the desktop's run said \"$(cat "$work/output")\" on standard error"
status=0
(cd "$work" && exec timeout 10 "$quillmar" missing.pcx </dev/null >"$work/output" 2>&1) || status=$?
[[ $status -eq 1 ]] || fail "a terminal's run of a missing file: exit code $status, not 1 (a dialog waited?)"

# Without an edit, closing asks nothing.
start_program
[[ -n "$window" ]] && "$work/close_window" "$window"
check_ended_cleanly "closing without an edit"

end_test
