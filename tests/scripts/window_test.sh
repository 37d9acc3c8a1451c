#!/usr/bin/env bash
# The SDL window end to end, on a virtual X server of the test's own: the
# window shows the screen at 4:3 with black bars in any window size (sharp,
# without a blended pixel, with QUILLMAR_SCALING=nearest) and idles without
# using the processor; keys typed into it act as a key script's; Esc, closing
# the window, SIGINT and SIGTERM all end the program with exit code 0 and the
# file untouched; the title names the file, and says when it is read-only.
# Without a display the program says how to run headless and exits 1, unless
# the file cannot be opened, which it says instead.
#
# Usage: window_test.sh QUILLMAR MAKE_SAMPLE_PICTURE
source "$(dirname "${BASH_SOURCE[0]}")/test_library.sh"
begin_test "$@"

require_tools Xvfb xdotool xwd xwdtopnm pnmcut pnmtoplainpnm xwininfo c++ setpriv
build_x_window_probe
c++ -O1 -o "$work/close_window" "$here/close_window.cpp" -lX11
start_x 1024x768

# The sample picture with colour 0 made magenta, so that no colour of it is
# black and the screen's edges stand out from the black bars.
"$make_sample_picture" "$work/original.pcx"
printf '\xff\x55\xff' | dd of="$work/original.pcx" bs=1 seek=16 conv=notrunc status=none

# Prints the window's size, the box around its pixels that are not black, and
# how many of its pixels have a component that is none of the EGA's four
# levels, which only a blurring scaler makes: "WIDTH HEIGHT LEFT TOP RIGHT
# BOTTOM BLENDED", right and bottom exclusive.
non_black_box() {
    window_image "$1" | pnmtoplainpnm | awk '
        {
            for (i = 1; i <= NF; i++) {
                if (fields < 4) {
                    header[fields++] = $i
                    width = header[1]
                    continue
                }
                sample[samples++] = $i
                if (samples < 3) continue
                samples = 0
                level = header[3] / 3
                if (sample[0] % level || sample[1] % level || sample[2] % level) blended++
                if (sample[0] + sample[1] + sample[2] > 0) {
                    x = pixel % width
                    y = int(pixel / width)
                    if (!found || x < left) left = x
                    if (!found || x > right) right = x
                    if (!found || y < top) top = y
                    if (!found || y > bottom) bottom = y
                    found = 1
                }
                pixel++
            }
        }
        END {
            if (found) print header[1], header[2], left, top, right + 1, bottom + 1, blended + 0
            else print header[1], header[2], "none"
        }'
}

# The screen fills the largest 4:3 box in the middle of a WIDTH x HEIGHT
# window, its edges rounded either way to a whole pixel; with "sharp" after
# the size, without a blended pixel.
check_letterbox() {
    local width=$1 height=$2 sharp=${3:-} box=
    for _ in $(seq 50); do
        box=$(non_black_box "$window")
        awk -v box="$box" -v w="$width" -v h="$height" -v sharp="$sharp" 'BEGIN {
            split(box, b, " ")
            if (w * 3 >= h * 4) { sw = h * 4 / 3; sh = h } else { sw = w; sh = w * 3 / 4 }
            l = (w - sw) / 2; t = (h - sh) / 2
            near = abs_value(b[3] - l) <= 1 && abs_value(b[4] - t) <= 1 &&
                   abs_value(b[5] - (l + sw)) <= 1 && abs_value(b[6] - (t + sh)) <= 1
            exit !(b[1] == w && b[2] == h && near && (sharp == "" || b[7] == 0))
        }
        function abs_value(v) { return v < 0 ? -v : v }' && return 0
        sleep 0.1
    done
    fail "a ${width}x${height} window: \"$box\" (size, box of non-black pixels, blended pixels)"
}

# Processor time of a process so far, in clock ticks (utime + stime).
cpu_ticks() {
    awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}

echo "window test on DISPLAY=$DISPLAY"

# Esc, after the picture has been checked in three window sizes.
start_program
if [[ -n "$window" ]]; then
    check_letterbox 640 480
    before=$(cpu_ticks "$program_pid")
    sleep 5
    idle=$(( $(cpu_ticks "$program_pid") - before ))
    ticks_per_second=$(getconf CLK_TCK)
    echo "5 s idle in the window cost $idle ticks of $ticks_per_second per second"
    (( idle * 20 < ticks_per_second )) || fail "5 s idle used $idle ticks, 0.05 s or more"
    for size in "800 400" "500 600"; do
        read -r width height <<<"$size"
        xdotool windowsize --sync "$window" "$width" "$height"
        check_letterbox "$width" "$height"
    done
    focus "$window"
    xdotool key Escape
fi
check_ended_cleanly "Esc"

# Nearest scaling is as sharp as the picture itself.
start_program QUILLMAR_SCALING=nearest
if [[ -n "$window" ]]; then
    check_letterbox 640 480 sharp
    xdotool windowsize --sync "$window" 800 400
    check_letterbox 800 400 sharp
    focus "$window"
    xdotool key Escape
fi
check_ended_cleanly "Esc with nearest scaling"

# Keys typed into the window are the BIOS keys that a key script names: the
# editor's screens and the saved file are those of a headless run. The keypad
# is the cursor block, as Num Lock is off.
start_program QUILLMAR_SCREENSHOT="$work/window-%d.png"
if [[ -n "$window" ]]; then
    focus "$window"
    xdotool key --delay 20 Right KP_Right space Down KP_Down space Return
fi
check_exit "typed keys"
mkdir "$work/headless"
cp "$work/original.pcx" "$work/headless/pic.pcx"
(cd "$work/headless" && QUILLMAR_DISPLAY=headless QUILLMAR_KEYS="Right Right Space Down Down Space Enter" \
    QUILLMAR_SCREENSHOT="$work/headless-%d.png" "$quillmar" pic.pcx </dev/null >"$work/output" 2>&1) ||
    fail "the headless run with a key script failed: $(cat "$work/output")"
cmp -s "$work/original.pcx" "$work/pic.pcx" && fail "typed keys: Enter saved no change"
cmp -s "$work/headless/pic.pcx" "$work/pic.pcx" || fail "typed keys: the file saved differs from a key script's"
for headless_shot in "$work"/headless-*.png; do
    window_shot=${headless_shot/headless-/window-}
    cmp -s "$headless_shot" "$window_shot" || fail "typed keys: $(basename "$window_shot") differs from a key script's"
done
[[ $(ls "$work"/window-*.png | wc -l) -eq $(ls "$work"/headless-*.png | wc -l) ]] ||
    fail "typed keys: not as many waits for a key as with a key script"

# What the window itself shows: a Space on register 3, row R turns the cyan of
# colour 3 (00AAAAh) into grey (AAAAAAh) at once, and Enter saves it.
pixels_of_colour() {
    window_image "$1" | pnmtoplainpnm | awk -v want="$2" '
        {
            for (i = 1; i <= NF; i++) {
                if (fields < 4) { header[fields++] = $i; continue }
                sample[samples++] = int($i * 255 / header[3] + 0.5)
                if (samples < 3) continue
                samples = 0
                if (sprintf("%02X%02X%02X", sample[0], sample[1], sample[2]) == want) count++
            }
        }
        END { print count + 0 }'
}
start_program
if [[ -n "$window" ]]; then
    check_letterbox 640 480
    cyan_before=$(pixels_of_colour "$window" 00AAAA)
    grey_before=$(pixels_of_colour "$window" AAAAAA)
    focus "$window"
    xdotool key --delay 20 Right Right Right Down Down Down space
    cyan_after=$cyan_before
    for _ in $(seq 50); do
        cyan_after=$(pixels_of_colour "$window" 00AAAA)
        (( cyan_after == 0 )) && break
        sleep 0.1
    done
    grey_after=$(pixels_of_colour "$window" AAAAAA)
    echo "colour 3 in the window: $cyan_before cyan pixels before the Space, $cyan_after after;" \
        "grey went from $grey_before to $grey_after"
    (( cyan_before > 0 )) || fail "Space on colour 3: the window showed no cyan before the Space"
    (( cyan_after == 0 )) || fail "Space on colour 3: $cyan_after cyan pixels still shown"
    # The grid's cells change too as the cursor moves, by far less than a band.
    (( grey_after * 10 >= grey_before * 10 + cyan_before * 9 )) ||
        fail "Space on colour 3: the cyan did not turn grey ($grey_before grey before, $grey_after after)"
    xdotool key Return
fi
check_exit "Space on colour 3 and Enter"
[[ $(od -An -tx1 -j25 -N3 "$work/pic.pcx" | tr -d ' ') == aaaaaa ]] ||
    fail "Space on colour 3 and Enter: colour 3 was not saved as AAh AAh AAh"
cmp -s <(head -c 25 "$work/original.pcx") <(head -c 25 "$work/pic.pcx") &&
    cmp -s <(tail -c +29 "$work/original.pcx") <(tail -c +29 "$work/pic.pcx") ||
    fail "Space on colour 3 and Enter: bytes other than colour 3's changed"

# Closing the window is Esc.
start_program
[[ -n "$window" ]] && "$work/close_window" "$window"
check_ended_cleanly "closing the window"

# So are Ctrl+C and SIGTERM from the terminal.
for signal in INT TERM; do
    start_program
    if [[ -n "$window" ]]; then
        check_letterbox 640 480   # the program is waiting for a key
        kill -"$signal" "$program_pid"
    fi
    check_ended_cleanly "SIG$signal"
done

# A file that may not be written is shown all the same, and the title says
# so; Esc ends as usual. Root may write any file, so root runs it as nobody,
# a copy of the program with its window module, as the build tree may lie
# where only root can reach it.
as_ordinary_user=()
program=$quillmar
if [[ $(id -u) -eq 0 ]]; then
    as_ordinary_user=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups --)
    chmod 711 "$work"
    mkdir -m 755 "$work/program"
    cp "$quillmar" "$(dirname "$quillmar")/quillmar-window.so" "$work/program/"
    program=$work/program/quillmar
fi
mkdir -m 755 "$work/read-only"
cp "$work/original.pcx" "$work/read-only/pic.pcx"
chmod 444 "$work/read-only/pic.pcx"
(cd "$work/read-only" && exec env --default-signal=INT,TERM "${as_ordinary_user[@]}" "$program" pic.pcx \
    </dev/null >"$work/output" 2>&1) &
program_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^QUILLMAR - pic\.pcx \(read-only\)( - |$)' | head -n 1) || true
if [[ -n "$window" ]]; then
    # Enter with an edit is refused in a dialog, and the window stays.
    press "$window" space Return
    answer_dialog QUILLMAR Return || fail "a read-only file: Enter's refusal showed no dialog"
    sleep 0.3
    kill -0 "$program_pid" 2>/dev/null || fail "a read-only file: the refused Enter ended the program"
    # The edit is still unsaved: Esc asks, and Esc again quits.
    press "$window" Escape Escape
else
    fail "no window titled \"QUILLMAR - pic.pcx (read-only)\" appeared"
    cat "$work/output" >&2
fi
# The edit never saved is told at the end too.
status=0
wait_for 200 eval '! kill -0 "$program_pid" 2>/dev/null' || { kill -KILL "$program_pid"; fail "a read-only file: the program did not end"; }
wait "$program_pid" || status=$?
program_pid=
[[ $status -eq 1 ]] || fail "a read-only file: exit code $status, not 1"
[[ "$(cat "$work/output")" == "quillmar: could not save the palette to pic.pcx: the file is read-only" ]] ||
    fail "a read-only file: said \"$(cat "$work/output")\""
cmp -s "$work/original.pcx" "$work/read-only/pic.pcx" || fail "a read-only file: the file was changed"

# Without a display there is one line telling how to do without one, once
# the picture is ready to be shown; a file that cannot be opened is reported
# instead.
cp "$work/original.pcx" "$work/pic.pcx"
status=0
(cd "$work" && env -u DISPLAY -u XDG_RUNTIME_DIR "$quillmar" pic.pcx </dev/null >"$work/output" 2>&1) || status=$?
[[ $status -eq 1 ]] || fail "no display: exit code $status, not 1"
[[ "$(cat "$work/output")" == "quillmar: cannot open a window: DISPLAY is not set (set QUILLMAR_DISPLAY=headless to run without one)" ]] ||
    fail "no display: not the one line naming QUILLMAR_DISPLAY=headless: $(cat "$work/output")"
cmp -s "$work/original.pcx" "$work/pic.pcx" || fail "no display: the file was changed"
# Nor does a key script save into a picture nobody could see.
status=0
(cd "$work" && env -u DISPLAY -u XDG_RUNTIME_DIR QUILLMAR_KEYS="Space Enter" "$quillmar" pic.pcx </dev/null \
    >"$work/output" 2>&1) || status=$?
[[ $status -eq 1 ]] || fail "no display, keys Space Enter: exit code $status, not 1"
[[ "$(cat "$work/output")" == "quillmar: cannot open a window: DISPLAY is not set (set QUILLMAR_DISPLAY=headless to run without one)" ]] ||
    fail "no display, keys Space Enter: not the one line naming QUILLMAR_DISPLAY=headless: $(cat "$work/output")"
cmp -s "$work/original.pcx" "$work/pic.pcx" || fail "no display, keys Space Enter: the file was changed"
status=0
(cd "$work" && env -u DISPLAY -u XDG_RUNTIME_DIR "$quillmar" missing.pcx </dev/null >"$work/output" 2>&1) || status=$?
[[ $status -eq 1 ]] || fail "no display, missing file: exit code $status, not 1"
[[ "$(cat "$work/output")" == "quillmar: cannot open missing.pcx: No such file or directory" ]] ||
    fail "no display, missing file: not the one line about the file: $(cat "$work/output")"

end_test
