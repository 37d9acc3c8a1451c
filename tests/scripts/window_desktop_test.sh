#!/usr/bin/env bash
# The window under a window manager (openbox) on virtual X servers of the
# test's own: its first size on screens from 800x480 to 3840x2160 is the
# largest whole multiple of 640x480 that fits with the frame (or the largest
# 4:3 size), inside the screen; Alt+Enter and F11 make it the screen's size
# with the picture letterboxed, and back, and never reach the program; Ctrl+
# Enter and Ctrl+C reach it and change nothing, Super+Enter and F12 do not
# reach it; Shift+Enter saves. A file that cannot be opened is reported
# without a window ever being made.
#
# Usage: window_desktop_test.sh QUILLMAR MAKE_SAMPLE_PICTURE
source "$(dirname "${BASH_SOURCE[0]}")/test_library.sh"
begin_test "$@"

require_tools Xvfb xdotool xwd xwdtopnm pnmcut pnmcrop c++ openbox
build_x_window_probe
"$make_sample_picture" "$work/original.pcx"

# "LEFT TOP WIDTH HEIGHT" of the part of the window that is not black.
picture_box() {
    window_image "$1" >"$work/box.ppm"
    local left right top bottom width height
    read -r left right top bottom width height _ < <(pnmcrop -black -reportfull "$work/box.ppm" 2>/dev/null)
    echo "$((-left)) $((-top)) $width $height"
}

# The picture fills the largest 4:3 box in the middle of a WIDTH x HEIGHT
# window, its edges rounded either way to a whole pixel.
letterboxed() {
    local width=$1 height=$2 size
    size=$(window_geometry "$window" | cut -d ' ' -f 3-4)
    [[ "$size" == "$width $height" ]] || return 1
    awk -v box="$(picture_box "$window")" -v w="$width" -v h="$height" 'BEGIN {
        split(box, b, " ")
        if (w * 3 >= h * 4) { sw = h * 4 / 3; sh = h } else { sw = w; sh = w * 3 / 4 }
        l = (w - sw) / 2; t = (h - sh) / 2
        exit !(near(b[1], l) && near(b[2], t) && near(b[1] + b[3], l + sw) && near(b[2] + b[4], t + sh))
    }
    function near(a, e) { return a - e <= 1 && e - a <= 1 }'
}

echo "window desktop test"

# The first size, with the frame openbox gives it, fits inside the screen.
for case in 3840x2160:2560x1920 1920x1080:1280x960 1024x768:640x480 800x480:576x432; do
    screen=${case%%:*}
    expected=${case##*:}
    start_x "$screen" openbox
    start_program
    if [[ -n "$window" ]]; then
        read -r x y width height left right top bottom <<<"$("$work/x_window_probe" geometry "$window")"
        echo "on $screen: a ${width}x${height} window at $x,$y, its frame $left $right $top $bottom"
        [[ "${width}x${height}" == "$expected" ]] || fail "on $screen: the first size is ${width}x${height}, not $expected"
        (( x - left >= 0 && y - top >= 0 && x + width + right <= ${screen%x*} && y + height + bottom <= ${screen#*x} )) ||
            fail "on $screen: the window and its frame are not all on the screen"
        wait_for 50 letterboxed "${expected%x*}" "${expected#*x}" || fail "on $screen: the picture does not fill the window"
        press "$window" Escape
    fi
    check_ended_cleanly "first size on $screen"
    end_x_processes
done

start_x 1920x1080 openbox

# Keys the window keeps, and keys that change nothing. Every wait for a key
# leaves a numbered screenshot, so the screenshots count the keys that
# reached the program: only Ctrl+Enter, Ctrl+C and Right should.
start_program QUILLMAR_SCREENSHOT="$work/frame-%d.png"
if [[ -n "$window" ]]; then
    wait_for 50 letterboxed 1280 960 || fail "the picture did not fill the 1280x960 window"
    window_image "$window" >"$work/before.ppm"
    focus "$window"
    for key in alt+Return F11; do
        xdotool key "$key"
        wait_for 50 letterboxed 1920 1080 || fail "$key: not fullscreen with the picture letterboxed: $(window_geometry "$window")"
        kill -0 "$program_pid" 2>/dev/null || fail "$key: the program ended"
        xdotool key "$key"
        wait_for 50 letterboxed 1280 960 || fail "$key again: not back to 1280x960: $(window_geometry "$window")"
    done
    xdotool key super+Return F12 ctrl+Return ctrl+c
    wait_for 50 test -e "$work/frame-2.png" || fail "Ctrl+Enter and Ctrl+C did not both reach the program"
    # The screenshot of a wait is taken before the window shows that frame.
    shows_the_first_screen() { window_image "$window" >"$work/after.ppm" && cmp -s "$work/before.ppm" "$work/after.ppm"; }
    wait_for 50 shows_the_first_screen || fail "Super+Enter, F12, Ctrl+Enter or Ctrl+C changed the screen"
    xdotool key Right
    wait_for 50 test -e "$work/frame-3.png" || fail "Right did not reach the program"
    xdotool key Escape
fi
check_ended_cleanly "keys the window keeps"
shots=$(ls "$work"/frame-*.png 2>/dev/null | wc -l)
[[ $shots -eq 4 ]] || fail "$shots waits for a key, not 4: only Ctrl+Enter, Ctrl+C and Right should have reached the program"
# Each pass of the editor marks the cursor's cell by exclusive-or, so the
# two redraws of Ctrl+Enter and Ctrl+C give the first screen back.
cmp -s "$work/frame-0.png" "$work/frame-2.png" || fail "Ctrl+Enter and Ctrl+C did more than redraw"
cmp -s "$work/frame-0.png" "$work/frame-3.png" && fail "Right did not move the cursor"

# Shift+Enter is Enter: a Space on register a, row r (colour 0 gains its
# low-intensity red), then Shift+Enter saves it.
start_program
[[ -n "$window" ]] && press "$window" space shift+Return
check_exit "Space and Shift+Enter"
[[ $(od -An -tx1 -j16 -N3 "$work/pic.pcx" | tr -d ' ') == 550000 ]] || fail "Shift+Enter did not save colour 0 as 55h 00h 00h"
cmp -s <(head -c 16 "$work/original.pcx") <(head -c 16 "$work/pic.pcx") &&
    cmp -s <(tail -c +20 "$work/original.pcx") <(tail -c +20 "$work/pic.pcx") ||
    fail "Shift+Enter: bytes other than colour 0's changed"

# A file that cannot be opened: one line about it, and no window is ever
# made or shown, which an X client watching the root window would see.
mkfifo "$work/watch_input"
"$work/x_window_probe" watch <"$work/watch_input" >"$work/watched" &
watcher=$!
exec 4>"$work/watch_input"
wait_for 50 grep -q ready "$work/watched" || fail "the window watcher did not start"
status=0
(cd "$work" && "$quillmar" missing.pcx </dev/null >"$work/output" 2>&1) || status=$?
exec 4>&-
wait "$watcher" || fail "the window watcher failed"
[[ $status -eq 1 ]] || fail "a missing file: exit code $status, not 1"
[[ "$(cat "$work/output")" == "quillmar: cannot open missing.pcx: No such file or directory" ]] ||
    fail "a missing file: not the one line about the file: $(cat "$work/output")"
[[ "$(grep -v ready "$work/watched")" == "" ]] || fail "a missing file: windows appeared: $(cat "$work/watched")"

end_test
