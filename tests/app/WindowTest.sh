#!/usr/bin/env bash
# The game as ./play opens it, in a real window on a virtual X display: it comes up portrait at the
# default size, follows a resize, draws its picture again once another window over it goes, takes
# clicks and typing, and quits in order when asked to close. Without a display ./play says so and what
# to do. Skipped (status 77) when Xvfb, xdotool or ImageMagick is absent.
# Usage: WindowTest.sh GAME_PROGRAM REPO_ROOT
set -uo pipefail
game=$1
root=$2

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# ./play without any display: one sentence that says what to do, and a failing status.
message=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/play" 2>&1 >/dev/null) && fail "./play without a display succeeded"
grep -q "no display" <<<"$message" || fail "./play without a display said: $message"
grep -q "xvfb-run" <<<"$message" || fail "./play without a display does not say what to do: $message"

for tool in Xvfb xdotool import display compare; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed (it is in packages.txt; ./check installs it)"
        exit 77
    fi
done

work=$(mktemp -d)
xvfb=""
game_pid=""
cleanup() {
    # The game quits through its event loop, which needs the display: it goes first, and for good if it hangs.
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null
        for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$game_pid" 2>/dev/null
    fi
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A display number of Xvfb's own choosing, so that parallel runs never collide. Without backing store
# the server keeps nothing of a covered window: the game must draw it again.
Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp -bs 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

"$game" --profile "$work/profile" --seed 7 2>"$work/game.log" &
game_pid=$!

window=$(timeout 30 xdotool search --sync --name '^Halvarmoor$' | head -n1)
[ -n "$window" ] || fail "no window named Halvarmoor appeared: $(cat "$work/game.log")"

geometry() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
[ "$(geometry)" = "540x960" ] || fail "the window is $(geometry), not 540x960 portrait"

xdotool windowsize "$window" 720 1280
for _ in $(seq 50); do
    [ "$(geometry)" = "720x1280" ] && break
    sleep 0.1
done
[ "$(geometry)" = "720x1280" ] || fail "the window did not take the new size: $(geometry)"

# The screen at rest is drawn once and then left as it is; a window over it and gone again leaves the
# same picture, drawn anew. The pointer stays off the game, so that no focus or motion draws it instead.
xdotool mousemove 0 0
position=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1+\2/p')
area="720x1280+$position"
capture() { import -silent -window root -crop "$area" +repage "$1" 2>/dev/null; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }
capture "$work/a.png"
rested=""
for _ in $(seq 30); do
    sleep 1
    capture "$work/b.png"
    if same "$work/a.png" "$work/b.png" && [ "$(convert "$work/b.png" -format '%[fx:mean>0.05]' info:)" = 1 ]; then
        rested=1
        break
    fi
    mv "$work/b.png" "$work/a.png"
done
[ -n "$rested" ] || fail "the first screen did not come to rest with a picture in 30 seconds"
display -geometry "760x1320+${position%+*}+${position#*+}" -size 760x1320 xc:white &
cover=$!
sleep 1.5
capture "$work/covered.png"
kill "$cover"
wait "$cover" 2>/dev/null
sleep 1.5
capture "$work/uncovered.png"
same "$work/a.png" "$work/covered.png" && fail "the window over the game did not cover it"
same "$work/a.png" "$work/uncovered.png" || fail "once uncovered, the window does not show its picture again"

xdotool mousemove --window "$window" 360 640 click 1
xdotool mousemove --window "$window" 100 200 mousedown 1 mousemove --window "$window" 300 900 mouseup 1
xdotool type --window "$window" "Ana"
xdotool key --window "$window" BackSpace Return
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the game ended after clicks and typing: $(cat "$work/game.log")"

# A close request without a window manager: SDL turns the signal into the same quit as the close button.
kill -TERM "$game_pid"
wait "$game_pid"
status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game quit with status $status: $(cat "$work/game.log")"
[ -s "$work/profile/prefs.db" ] || fail "no preferences were flushed at quit"
echo "The window opened at 540x960, took a resize, came back whole from under another, took clicks and typing, and quit in order."
