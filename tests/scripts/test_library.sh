# The shell tests' library: the preamble every test starts with, the check
# for the programs a test needs, and virtual X servers of the test's own
# with a window manager on them where asked, the program started on a fresh
# copy of a picture and its window found, and what the window shows read
# back. A test starts with
#
#     source "$(dirname "${BASH_SOURCE[0]}")/test_library.sh"
#     begin_test "$@"
#
# and ends with `end_test`. Sourced alone, it gives a script the checks and
# the X session without the preamble, as scripts/install_test takes them.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
test_name=$(basename "$0" .sh)
work=
x_processes=()   # Xvfb servers and window managers, ended in reverse order
program_pid=
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A user's settings of the program and of the display would change what a
# test sees; each run sets the ones it wants.
forget_settings() {
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER QUILLMAR_DISPLAY QUILLMAR_KEYS QUILLMAR_SCREENSHOT QUILLMAR_SCALING
}

# begin_test QUILLMAR MAKE_SAMPLE_PICTURE, the arguments ctest gives every
# shell test: `quillmar` and `make_sample_picture` are the two programs,
# `work` a scratch directory removed at the end with whatever X servers and
# program are still running.
begin_test() {
    if (( $# != 2 )); then
        echo "usage: bash $0 QUILLMAR MAKE_SAMPLE_PICTURE" >&2
        exit 2
    fi
    quillmar=$(realpath "$1")
    make_sample_picture=$(realpath "$2")
    work=$(mktemp -d)
    trap 'end_x_processes; rm -rf "$work"' EXIT
    forget_settings
}

# Fails the test if anything failed, else says it passed.
end_test() {
    if (( failures > 0 )); then
        echo "$test_name: $failures failed" >&2
        exit 1
    fi
    echo "$test_name: all passed"
}

# The Debian package a tool comes in, so that a missing tool can be named
# with what to install.
debian_package_of() {
    case $1 in
        Xvfb) echo xvfb ;;
        xwd) echo x11-apps ;;
        xprop | xwininfo) echo x11-utils ;;
        c++) echo g++ ;;
        setpriv | mcookie) echo util-linux ;;
        iconv) echo libc-bin ;;
        dpkg-deb) echo dpkg ;;
        man) echo man-db ;;
        groff) echo groff-base ;;
        desktop-file-validate) echo desktop-file-utils ;;
        appstreamcli) echo appstream ;;
        pam* | pbm* | pgm* | pnm* | ppm* | *topnm | *toppm) echo netpbm ;;
        *) echo "$1" ;;
    esac
}

# require_tools TOOL...: a missing tool is a missing package, which fails the
# test before it starts, naming all that are missing.
require_tools() {
    local tool package missing=() packages=()
    local -A named=()
    for tool in "$@"; do
        command -v "$tool" >/dev/null && continue
        missing+=("$tool")
        package=$(debian_package_of "$tool")
        [[ -n "${named[$package]:-}" ]] || packages+=("$package")
        named[$package]=yes
    done
    (( ${#missing[@]} == 0 )) && return
    echo "$test_name: ${missing[*]} not installed (Debian packages: ${packages[*]};" \
        "scripts/setup --tests installs them)" >&2
    exit 1
}

# Ends the program, if it still runs, and the X servers and window managers.
end_x_processes() {
    [[ -n "$program_pid" ]] && kill -KILL "$program_pid" 2>/dev/null
    program_pid=
    local i
    for ((i = ${#x_processes[@]} - 1; i >= 0; i--)); do
        kill "${x_processes[i]}" 2>/dev/null && wait "${x_processes[i]}" 2>/dev/null
    done
    x_processes=()
}

# The probe answers what xdotool cannot: the window manager, and where a
# window and its frame are.
build_x_window_probe() {
    require_tools c++
    c++ -O1 -o "$work/x_window_probe" "$here/x_window_probe.cpp" -lX11
}

# start_x WIDTHxHEIGHT [openbox]: DISPLAY becomes a new virtual X server of
# that size, managed by openbox when asked. Xvfb picks a free display number
# itself and writes it to fd 3 once it is ready.
start_x() {
    local size=$1 manager=${2:-} number=${#x_processes[@]}
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display.$number" >"$work/xvfb.$number.log" 2>&1 &
    local pid=$!
    x_processes+=("$pid")
    for _ in $(seq 100); do
        [[ -s "$work/display.$number" ]] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    [[ -s "$work/display.$number" ]] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.$number.log" >&2; exit 1; }
    export DISPLAY=":$(head -n 1 "$work/display.$number")"
    if [[ "$manager" == openbox ]]; then
        # Its own home, so that only the default configuration counts.
        mkdir -p "$work/home"
        HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" openbox --sm-disable >"$work/openbox.$number.log" 2>&1 &
        x_processes+=("$!")
        "$work/x_window_probe" wait-wm 20 || { cat "$work/openbox.$number.log" >&2; exit 1; }
    fi
}

# start_program [NAME=VALUE...]: the program on a fresh copy of original.pcx,
# with the environment settings given; `window` is its window, or empty.
start_program() {
    cp "$work/original.pcx" "$work/pic.pcx"
    # A shell without job control starts background commands with SIGINT
    # ignored; the program must get it as a terminal would send it.
    (cd "$work" && exec env --default-signal=INT,TERM "$@" "$quillmar" pic.pcx </dev/null >"$work/output" 2>&1) &
    program_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^QUILLMAR - pic\.pcx( - |$)' | head -n 1) || true
    [[ -n "$window" ]] || { fail "no window titled \"QUILLMAR - pic.pcx\" appeared"; cat "$work/output" >&2; }
}

# Waits up to 20 s for the program to end and checks that it ended well.
check_exit() {
    local how=$1 status=0
    for _ in $(seq 200); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$program_pid" 2>/dev/null; then
        kill -KILL "$program_pid"
        fail "$how: the program did not end"
    fi
    wait "$program_pid" || status=$?
    program_pid=
    [[ $status -eq 0 ]] || fail "$how: exit code $status, not 0: $(cat "$work/output")"
}

check_ended_cleanly() {
    check_exit "$1"
    cmp -s "$work/original.pcx" "$work/pic.pcx" || fail "$1: the file was changed"
}

# "X Y WIDTH HEIGHT" of the window's inside on the root window (xdotool's
# position is off by the frame under a window manager).
window_geometry() {
    "$work/x_window_probe" geometry "$1" | cut -d ' ' -f 1-4
}

# The window's pixels as the screen shows them, as a PPM picture. They are cut
# from the root window: a dump of the window itself carries the window's own
# visual, for an OpenGL window under Xvfb a DirectColor one, whose colours
# xwdtopnm gets wrong.
window_image() {
    local x y width height
    read -r x y width height <<<"$(window_geometry "$1")"
    xwd -silent -root | xwdtopnm 2>/dev/null | pnmcut "$x" "$y" "$width" "$height"
}

# wait_for TENTHS COMMAND...: runs the command every tenth of a second until
# it succeeds, at most TENTHS times.
wait_for() {
    local tries=$1
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# focus WINDOW: gives that window the keyboard. A window just mapped may not
# take the focus yet (X's BadMatch), so it is asked for again until it does.
focus() {
    wait_for 50 xdotool windowfocus --sync "$1" 2>/dev/null || fail "the window $1 took no focus"
}

# press WINDOW KEY...: types the keys into that window.
press() {
    focus "$1"
    shift
    xdotool key --delay 20 "$@"
}

# find_dialog TITLE: prints the window of the program's dialog of that exact
# title once it is there; false when none came. SDL's dialogs are not found
# by xdotool's search, so the window tree is read instead.
find_dialog() {
    local dialog=
    for _ in $(seq 200); do
        dialog=$(xwininfo -root -tree | awk -v name=" \"$1\": " 'index($0, name) { print $1; exit }')
        [[ -n "$dialog" ]] && { echo "$dialog"; return 0; }
        sleep 0.1
    done
    return 1
}

# answer_dialog TITLE KEY: answers that dialog with KEY (Return takes the
# default button, Escape the one for leaving); false when none came.
answer_dialog() {
    local dialog
    dialog=$(find_dialog "$1") || return 1
    press "$dialog" "$2"
}

# title_of: the title of the program's window, `window`, as the desktop
# shows it.
title_of() { LC_ALL=C.UTF-8 xprop -id "$window" -notype _NET_WM_NAME | sed 's/^_NET_WM_NAME = "//; s/"$//'; }
# title_is HOW TITLE: the title comes to be TITLE.
title_is() {
    local shown=
    for _ in $(seq 50); do
        shown=$(title_of)
        [[ "$shown" == "$2" ]] && return 0
        sleep 0.1
    done
    fail "$1: the title is \"$shown\", not \"$2\""
    return 1
}
