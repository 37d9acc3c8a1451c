#!/usr/bin/env bash
# Ctrl+F5 in the window, on a virtual X server of the test's own: each press
# saves a 1400x1050 PNG of the screen into the pictures folder, named after
# the picture with the first free number and never in place of a file or a
# link already there; every picture pixel is in it whole, each row three
# rows tall, as even scaling shows it, and it is what a 1400x1050 window
# shows, whatever the window's size was; the title says where it went,
# after the program's name, then names the file again; the program never
# gets the key. The folder comes from XDG_PICTURES_DIR, else user-dirs.dirs,
# else the home folder; a control character in a name is shown as \xHH and
# never reaches a file's name; a folder that is not there is said so in the
# title, and Esc still ends with the picture untouched.
#
# Usage: window_screenshot_test.sh QUILLMAR MAKE_SAMPLE_PICTURE
source "$(dirname "${BASH_SOURCE[0]}")/test_library.sh"
begin_test "$@"

require_tools Xvfb xdotool xprop xwd xwdtopnm pnmcut pamdepth pngtopnm pnmfile od c++
# The person's own folders are no business of the test's.
unset XDG_PICTURES_DIR XDG_CONFIG_HOME
build_x_window_probe
start_x 1600x1200
"$make_sample_picture" "$work/original.pcx"

# The window's title as xprop prints it, a backslash doubled.
title_of() {
    LC_ALL=C.UTF-8 xprop -id "$1" -notype _NET_WM_NAME | sed -e 's/^_NET_WM_NAME = "//' -e 's/"$//'
}

title_is() { [[ "$(title_of "$window")" == "$1" ]]; }

# The screenshot (SCREENSHOT, a PPM) shows the frame the program last handed
# over (FRAME, a 640x350 PNG): picture pixel x of row y at the column nearest its centre,
# (x + 1/2) 1400/640, in the middle one of rows 3y to 3y+2, and all three of
# those rows the same. Prints how many pixels differ, then how many rows.
compare_with_frame() {
    local screenshot=$1 frame=$2
    awk -v frame_file=<(pngtopnm "$frame" | tail -c $((640 * 350 * 3)) | od -An -v -tu1 -w3) '
        BEGIN {
            while ((getline pixel < frame_file) > 0) frame[frames++] = pixel
            for (x = 0; x < 640; x++) centre[int((x + 0.5) * 1400 / 640)] = x
        }
        {
            column = (NR - 1) % 1400
            row = int((NR - 1) / 1400)
            if (row % 3 == 0) first[column] = $0
            else if ($0 != first[column]) rows_differing++
            if (row % 3 == 1 && column in centre && $0 != frame[int(row / 3) * 640 + centre[column]]) differing++
        }
        END { print differing + 0, rows_differing + 0, frames, NR }' \
        < <(tail -c $((1400 * 1050 * 3)) "$screenshot" | od -An -v -tu1 -w3)
}

# check_screenshot HOW PNG: a 1400x1050 PNG of the first frame.
check_screenshot() {
    local how=$1 png=$2 size
    [[ -f "$png" ]] || { fail "$how: no $png"; return; }
    pngtopnm "$png" >"$work/screenshot.ppm"
    size=$(pnmfile "$work/screenshot.ppm")
    [[ "$size" == *"1400 by 1050"* ]] || { fail "$how: $png is not 1400x1050: $size"; return; }
    read -r differing rows_differing frame_pixels shot_pixels \
        <<<"$(compare_with_frame "$work/screenshot.ppm" "$work/frame-0.png")"
    echo "$how: $(basename "$png") is 1400x1050; $differing of the 224000 picture pixels differ at their centres," \
        "$rows_differing pixels between the three rows of one"
    (( frame_pixels == 224000 && shot_pixels == 1470000 )) ||
        fail "$how: read $frame_pixels frame pixels and $shot_pixels screenshot pixels"
    (( differing == 0 )) || fail "$how: $differing picture pixels are not at their centres in $png"
    (( rows_differing == 0 )) || fail "$how: the three rows of a picture row differ in $png ($rows_differing pixels)"
}

# The largest difference of a component between the window, sized 1400x1050,
# and SCREENSHOT, a PPM; a renderer may round its blends a little otherwise.
window_differs_by() {
    window_image "$window" | pamdepth 255 >"$work/window.ppm"
    [[ "$(pnmfile "$work/window.ppm")" == *"1400 by 1050"* ]] || { echo "a window not 1400x1050"; return; }
    paste <(tail -c $((1400 * 1050 * 3)) "$work/window.ppm" | od -An -v -tu1 -w1) \
        <(tail -c $((1400 * 1050 * 3)) "$1" | od -An -v -tu1 -w1) |
        awk '{ d = $1 - $2; if (d < 0) d = -d; if (d > most) most = d } END { print most + 0 }'
}

shows_like_the_window() {
    difference=$(window_differs_by "$1")
    [[ "$difference" =~ ^[0-9]+$ ]] && (( difference <= 4 ))
}

echo "window screenshot test on DISPLAY=$DISPLAY"

# Two presses: a file and a dangling link that hold the first two names are
# passed over, and neither is written to nor followed.
pictures=$work/pictures
mkdir "$pictures"
echo "not a screenshot" >"$pictures/pic-1.png"
ln -s "$work/link-target" "$pictures/pic-2.png"
start_program XDG_PICTURES_DIR="$pictures" QUILLMAR_SCREENSHOT="$work/frame-%d.png"
if [[ -n "$window" ]]; then
    wait_for 50 test -e "$work/frame-0.png" || fail "the program did not wait for a key"
    focus "$window"
    for number in 3 4; do
        xdotool key ctrl+F5
        wait_for 50 title_is "QUILLMAR - screenshot saved to $pictures/pic-$number.png" ||
            fail "Ctrl+F5: the title is \"$(title_of "$window")\", not where pic-$number.png went"
    done
    # It gives way to the file's name by itself, with no key or event.
    wait_for 60 title_is "QUILLMAR - pic.pcx - a 00h #000000" || fail "the title did not name the file again: $(title_of "$window")"
    kill -0 "$program_pid" 2>/dev/null || fail "Ctrl+F5: the program ended"
    if [[ -f "$pictures/pic-3.png" ]]; then
        pngtopnm "$pictures/pic-3.png" >"$work/screenshot.ppm"
        xdotool windowsize --sync "$window" 1400 1050
        difference=
        wait_for 30 shows_like_the_window "$work/screenshot.ppm" ||
            fail "a 1400x1050 window does not show what pic-3.png does: components differ by $difference"
        echo "a 1400x1050 window and pic-3.png differ by at most $difference in a component"
    fi
    xdotool key Escape
fi
check_ended_cleanly "Ctrl+F5 twice, then Esc"
[[ "$(cat "$pictures/pic-1.png")" == "not a screenshot" ]] || fail "pic-1.png, there before, was written over"
[[ -L "$pictures/pic-2.png" && ! -e "$work/link-target" ]] || fail "the link pic-2.png was replaced or followed"
check_screenshot "the first press" "$pictures/pic-3.png"
check_screenshot "the second press" "$pictures/pic-4.png"
shots=$(ls "$work"/frame-*.png | wc -l)
[[ $shots -eq 1 ]] || fail "$shots waits for a key, not 1: Ctrl+F5 reached the program"
[[ $(ls "$pictures" | wc -l) -eq 4 ]] || fail "more than the two screenshots in the folder: $(ls "$pictures")"

# Without XDG_PICTURES_DIR: the folder of user-dirs.dirs (in its $HOME form),
# and without that the home folder.
home=$work/home
mkdir -p "$home/.config" "$home/Bilder"
echo 'XDG_PICTURES_DIR="$HOME/Bilder"' >"$home/.config/user-dirs.dirs"
for case in "user-dirs.dirs:$home/Bilder" "no user-dirs.dirs:$home"; do
    how=${case%%:*}
    folder=${case#*:}
    [[ "$how" == "no user-dirs.dirs" ]] && rm "$home/.config/user-dirs.dirs"
    start_program HOME="$home"
    if [[ -n "$window" ]]; then
        press "$window" ctrl+F5
        wait_for 50 title_is "QUILLMAR - screenshot saved to $folder/pic-1.png" ||
            fail "$how: the title is \"$(title_of "$window")\", not $folder/pic-1.png"
        xdotool key Escape
    fi
    check_ended_cleanly "$how"
    [[ -f "$folder/pic-1.png" ]] || fail "$how: no pic-1.png in $folder"
done

# A control character in the folder's name and in the picture's: the title
# shows both as \xHH, and the file is named after the title's name.
pictures=$work/$'pic\etures'
mkdir "$pictures"
cp "$work/original.pcx" "$work/"$'e\esc.pcx'
(cd "$work" && exec env XDG_PICTURES_DIR="$pictures" "$quillmar" $'e\esc.pcx' </dev/null >"$work/output" 2>&1) &
program_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" | head -n 1) || true
if [[ -n "$window" ]]; then
    press "$window" ctrl+F5
    wait_for 50 title_is "QUILLMAR - screenshot saved to $work/pic\\\\x1btures/e\\\\x1bsc-1.png" ||
        fail "control characters: the title is \"$(title_of "$window")\""
    xdotool key Escape
else
    fail "control characters: no window appeared: $(cat "$work/output")"
fi
check_exit "control characters"
[[ -f "$pictures/e\\x1bsc-1.png" ]] || fail "control characters: not named e\\x1bsc-1.png: $(ls "$pictures")"
cmp -s "$work/original.pcx" "$work/"$'e\esc.pcx' || fail "control characters: the picture was changed"

# A folder that is not there: the title says which file could not be made,
# and the program goes on.
start_program XDG_PICTURES_DIR="$work/missing"
if [[ -n "$window" ]]; then
    press "$window" ctrl+F5
    wait_for 50 title_is "QUILLMAR - screenshot not saved: cannot create $work/missing/pic-1.png: No such file or directory" ||
        fail "a missing folder: the title is \"$(title_of "$window")\""
    kill -0 "$program_pid" 2>/dev/null || fail "a missing folder: the program ended"
    xdotool key Escape
fi
check_ended_cleanly "a missing folder"
[[ -e "$work/missing" ]] && fail "a missing folder: it was made"

end_test
