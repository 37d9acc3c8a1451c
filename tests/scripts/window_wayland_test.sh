#!/usr/bin/env bash
# The window under Wayland: weston nested on a virtual X server of the
# test's own (with openbox), with a socket and a runtime directory of its
# own. The window opens with a title bar (the decorations libdecor draws) and
# shows the picture, read back through the X window weston draws into; on a
# desktop of two pixels to the unit it is sized in real pixels.
#
# Usage: window_wayland_test.sh QUILLMAR MAKE_SAMPLE_PICTURE
source "$(dirname "${BASH_SOURCE[0]}")/test_library.sh"
begin_test "$@"

require_tools Xvfb xdotool xwd xwdtopnm pnmcut pnmcrop ppmcolormask ppmhist c++ weston openbox
build_x_window_probe
"$make_sample_picture" "$work/original.pcx"
mkdir -m 700 "$work/runtime"
socket="quillmar-test-$$"

# start_weston WIDTH HEIGHT SCALE: weston's output in the desktop's units, in
# an X window of WIDTH*SCALE x HEIGHT*SCALE pixels; `compositor` is that
# window. The X server has a window manager, as a nested compositor's
# desktop has: the compositor's window gains the focus late, which changes
# the client's decorations after its first frames.
start_weston() {
    local width=$1 height=$2 scale=$3
    start_x "$((width * scale + 100))x$((height * scale + 100))" openbox
    rm -f "$work/runtime/$socket"
    XDG_RUNTIME_DIR="$work/runtime" weston --backend=x11-backend.so --socket="$socket" --width="$width" \
        --height="$height" --scale="$scale" --no-config >"$work/weston.log" 2>&1 &
    x_processes+=("$!")
    wait_for 100 test -S "$work/runtime/$socket" || { cat "$work/weston.log" >&2; exit 1; }
    # Weston names its window only in _NET_WM_NAME, which xdotool's --name
    # does not read.
    compositor=$(timeout 20 xdotool search --sync --class '^Weston Compositor$' | head -n 1)
}

# Starts the program as a Wayland client: without DISPLAY, SDL takes Wayland.
start_wayland_program() {
    cp "$work/original.pcx" "$work/pic.pcx"
    (cd "$work" && exec env -u DISPLAY --default-signal=INT,TERM XDG_RUNTIME_DIR="$work/runtime" \
        WAYLAND_DISPLAY="$socket" "$quillmar" pic.pcx </dev/null >"$work/output" 2>&1) &
    program_pid=$!
}

# The compositor's picture is the window's: PPM pictures of the part the
# sample's blue fills (the whole screen but the top bands' other colours)
# and of the strip above it, and "LEFT TOP WIDTH HEIGHT" of that part.
read_back() {
    window_image "$compositor" >"$work/compositor.ppm"
    local left right top bottom width height
    read -r left right top bottom width height _ < <(ppmcolormask -color=rgb:00/00/aa "$work/compositor.ppm" |
        pnmcrop -white -reportfull 2>/dev/null)
    shown="$((-left)) $((-top)) $width $height"
}

# The picture at WIDTH x HEIGHT real pixels, with all sixteen colours of the
# sample's bands, and above it a bar TITLE pixels high of one colour, but for
# the title's light letters.
shows_picture_with_title_bar() {
    local width=$1 height=$2 title=$3 left top shown_width shown_height
    read_back
    read -r left top shown_width shown_height <<<"$shown"
    (( shown_width == width && shown_height == height && top >= title )) || return 1
    local colours
    colours=$(pnmcut "$left" "$top" "$width" "$height" "$work/compositor.ppm" | ppmhist -noheader |
        awk '$5 >= 200 { printf "%02X%02X%02X\n", $1, $2, $3 }' | sort)
    for colour in 000000 0000AA 00AA00 00AAAA AA0000 AA00AA AA5500 AAAAAA 555555 5555FF 55FF55 55FFFF FF5555 \
        FF55FF FFFF55 FFFFFF; do
        grep -qx "$colour" <<<"$colours" || return 1
    done
    pnmcut "$left" $((top - title + title / 6)) "$width" $((title * 2 / 3)) "$work/compositor.ppm" | ppmhist -noheader |
        awk -v pixels=$((width * (title * 2 / 3))) '
            NR == 1 { dominant = $5 }
            $1 >= 200 && $2 >= 200 && $3 >= 200 { light += $5 }
            END { exit !(dominant * 10 >= pixels * 6 && light >= 20) }'
}

echo "window wayland test"

# A 1024x768 desktop: the first size is 640x480, with libdecor's 24-pixel
# title bar above it.
start_weston 1024 768 1
start_wayland_program
wait_for 100 shows_picture_with_title_bar 640 480 24 ||
    fail "at one pixel a unit: no 640x480 picture with a title bar (picture at $shown): $(cat "$work/output")"
kill -TERM "$program_pid"
check_ended_cleanly "SIGTERM under Wayland"
end_x_processes

# A 1280x1024 desktop of two pixels to the unit, 2560x2048 real pixels: the
# first size is three times 640x480 in them (four would not fit across with
# the frame), and the title bar is twice as high.
start_weston 1280 1024 2
start_wayland_program
wait_for 100 shows_picture_with_title_bar 1920 1440 48 ||
    fail "at two pixels a unit: no 1920x1440 picture with a title bar (picture at $shown): $(cat "$work/output")"
kill -TERM "$program_pid"
check_ended_cleanly "SIGTERM under Wayland at two pixels a unit"

end_test
