#!/usr/bin/env bash
# The window's title names the file printable, on a virtual X server of the
# test's own: control characters and bytes that are not UTF-8 in the file's
# name are shown as \xHH, so that _NET_WM_NAME is set and holds valid UTF-8
# without a control; an accented name is shown as itself. After the name it
# tells the register under the cursor with its EGA colour number and colour,
# and marks the name with * while the palette differs from the file's.
#
# Usage: window_title_test.sh QUILLMAR MAKE_SAMPLE_PICTURE
source "$(dirname "${BASH_SOURCE[0]}")/test_library.sh"
begin_test "$@"

require_tools Xvfb xdotool xprop iconv
start_x 1024x768
"$make_sample_picture" "$work/original.pcx"

# The sample picture's register a holds 00h, black.
at_start=' - a 00h #000000'

# title_is HOW TITLE: the window's _NET_WM_NAME, as xprop prints it (a
# backslash doubled), comes to be "TITLE".
title_is() {
    local how=$1 expected=$2 shown=
    for _ in $(seq 50); do
        shown=$(LC_ALL=C.UTF-8 xprop -id "$window" -notype _NET_WM_NAME)
        [[ "$shown" == "_NET_WM_NAME = \"$expected\"" ]] && return 0
        sleep 0.1
    done
    fail "$how: the title is $shown, not \"$expected\""
    return 1
}

# check_title HOW NAME TITLE: the program on a picture called NAME shows a
# window titled TITLE; Esc then ends it with the file untouched.
check_title() {
    local how=$1 name=$2 expected=$3 shown=
    cp "$work/original.pcx" "$work/$name"
    (cd "$work" && exec "$quillmar" "$name" </dev/null >"$work/output" 2>&1) &
    program_pid=$!
    # Found by its process: no pattern of a name can be trusted to match the title.
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" | head -n 1) || true
    if [[ -z "$window" ]]; then
        fail "$how: no window appeared: $(cat "$work/output")"
    else
        title_is "$how" "$expected$at_start"
        shown=$(LC_ALL=C.UTF-8 xprop -id "$window" -notype _NET_WM_NAME)
        LC_ALL=C grep -q $'[\x01-\x1f\x7f]' <<<"$shown" && fail "$how: the title holds a control: $shown"
        iconv -f UTF-8 -t UTF-8 <<<"$shown" >/dev/null 2>&1 || fail "$how: the title is not UTF-8: $shown"
        focus "$window"
        xdotool key Escape
    fi
    check_exit "$how"
    cmp -s "$work/original.pcx" "$work/$name" || fail "$how: the file was changed"
    rm -f "$work/$name"
}

echo "window title test on DISPLAY=$DISPLAY"

check_title "escape, bell and line feed" $'pic\e\a\n.pcx' 'QUILLMAR - pic\\x1b\\x07\\x0a.pcx'
check_title "a C1 control in UTF-8" $'pic\xc2\x9b.pcx' 'QUILLMAR - pic\\xc2\\x9b.pcx'
check_title "a Latin-1 byte, not UTF-8" $'caf\xe9.pcx' 'QUILLMAR - caf\\xe9.pcx'
check_title "an accented name" $'caf\xc3\xa9 \xf0\x9f\x8e\xa8.pcx' $'QUILLMAR - caf\xc3\xa9 \xf0\x9f\x8e\xa8.pcx'

# The title follows the keys: the register under the cursor, the edited
# mark, undo back to the file's palette, and the file's palette under Tab.
cp "$work/original.pcx" "$work/pic.pcx"
(cd "$work" && exec "$quillmar" pic.pcx </dev/null >"$work/output" 2>&1) &
program_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" | head -n 1) || true
if [[ -z "$window" ]]; then
    fail "keys: no window appeared: $(cat "$work/output")"
else
    focus "$window"
    title_is "at the start" "QUILLMAR - pic.pcx$at_start"
    xdotool key Right
    title_is "Right" 'QUILLMAR - pic.pcx - b 01h #0000AA'
    xdotool key space
    title_is "Space" 'QUILLMAR - *pic.pcx - b 21h #5500AA'
    xdotool key Tab
    title_is "Tab" 'QUILLMAR - *pic.pcx - comparing with the file - b 01h #0000AA'
    xdotool key Tab ctrl+z
    title_is "Ctrl+Z" 'QUILLMAR - pic.pcx - b 01h #0000AA'
    xdotool key Escape
fi
check_exit "keys"
cmp -s "$work/original.pcx" "$work/pic.pcx" || fail "keys: the file was changed"

end_test
