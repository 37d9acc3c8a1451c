#!/usr/bin/env bash
# The desktop's clipboard in the window, on a virtual X server of the test's
# own, with xclip as the other program: Ctrl+C puts the cursor register's
# colour there as #RRGGBB, Ctrl+V sets the register from a colour put there
# (one undo step, saved by Enter), text that is no colour sets nothing and
# the title says so, and Esc after a first hex digit takes the digit back
# without asking to quit. The mouse wheel scrolls a taller picture, as the
# title tells.
#
# Usage: window_clipboard_test.sh QUILLMAR MAKE_SAMPLE_PICTURE
source "$(dirname "${BASH_SOURCE[0]}")/test_library.sh"
begin_test "$@"

require_tools Xvfb xdotool xprop xclip c++ openbox ppmmake ppmtopcx
build_x_window_probe
start_x 1024x768 openbox
"$make_sample_picture" "$work/original.pcx"

# clipboard_is HOW TEXT: the clipboard comes to hold TEXT.
clipboard_is() {
    local held=
    for _ in $(seq 50); do
        held=$(xclip -o -selection clipboard 2>/dev/null) || held=
        [[ "$held" == "$2" ]] && return 0
        sleep 0.1
    done
    fail "$1: the clipboard holds \"$held\", not \"$2\""
}

echo "window clipboard test on DISPLAY=$DISPLAY"

start_program
if [[ -n "$window" ]]; then
    press "$window" Right Right ctrl+c
    title_is "Ctrl+C" "QUILLMAR - pic.pcx - c 02h #00AA00 - #00AA00 copied"
    clipboard_is "Ctrl+C on register c" "#00AA00"
    printf 'rgb(170, 85, 0)' | xclip -i -selection clipboard
    press "$window" ctrl+v
    title_is "Ctrl+V of brown" "QUILLMAR - *pic.pcx - c 14h #AA5500"
    xdotool key ctrl+z
    title_is "the paste undone" "QUILLMAR - pic.pcx - c 02h #00AA00"
    xdotool key ctrl+y
    title_is "the paste redone" "QUILLMAR - *pic.pcx - c 14h #AA5500"
    printf 'brown' | xclip -i -selection clipboard
    press "$window" ctrl+v
    title_is "Ctrl+V of a word" "QUILLMAR - *pic.pcx - c 14h #AA5500 - no colour to paste: brown"
    # With an edit, Esc would ask to quit; after a digit it only takes the
    # digit back.
    xdotool key 1
    title_is "a first digit" "QUILLMAR - *pic.pcx - c 14h #AA5500 - c := 1_"
    xdotool key Escape
    title_is "Esc after it" "QUILLMAR - *pic.pcx - c 14h #AA5500 - typing of a value cancelled"
    xdotool key Return
fi
check_exit "Enter"
[[ $(od -An -tx1 -j22 -N3 "$work/pic.pcx" | tr -d ' ') == aa5500 ]] || fail "Enter did not save register c as AAh 55h 00h"

# 640x480 of black, a colour map of zeros: three text rows a notch of
# the wheel, down then up.
ppmmake rgb:00/00/00 640 480 | ppmtopcx -planes 4 >"$work/original.pcx" 2>/dev/null
none="no palette in the file: the default shown"
start_program
if [[ -n "$window" ]]; then
    focus "$window"
    title_is "the first view" "QUILLMAR - pic.pcx - $none - a 00h #000000 - 640x350 at 0,0 of 640x480"
    read -r _ _ width height <<<"$(window_geometry "$window")"
    xdotool mousemove --window "$window" $((width / 2)) $((height / 2)) click 5
    title_is "a notch down" "QUILLMAR - pic.pcx - $none - a 00h #000000 - 640x350 at 0,42 of 640x480"
    xdotool click 5 click 5 click 5 click 5
    title_is "to the last rows" "QUILLMAR - pic.pcx - $none - a 00h #000000 - 640x350 at 0,130 of 640x480"
    xdotool click 4
    title_is "a notch up" "QUILLMAR - pic.pcx - $none - a 00h #000000 - 640x350 at 0,88 of 640x480"
    xdotool key Escape
fi
check_ended_cleanly "Esc after the wheel"

end_test
