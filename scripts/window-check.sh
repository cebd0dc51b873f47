#!/usr/bin/env bash
# What the game's window costs, measured in a real X window pinned to two cores:
#
#   scripts/window-check.sh level N       a level played for a while: the frame stats line
#   scripts/window-check.sh pause N       a level paused (Escape): its frame rate and CPU share
#   scripts/window-check.sh menu WHICH    a still menu (main, levels, credits once they stop)
#   scripts/window-check.sh starts [A [B]]  every shipped level (A to B, default 0 to 59):
#                                         the time handed to the level's first four frames
#                                         (its opening glide must not skip: no more than one
#                                         frame interval each), its frame rate and CPU share
#
# Options (before the mode): --size WxH (default 1280x768), --seconds S (how long to measure,
# default 10), --cpus LIST (taskset's, default 0,1), --exe PATH (default build/release/wickfen).
# Uses $DISPLAY, or starts an Xvfb of its own on a free display. Needs Xvfb (without $DISPLAY)
# and xdotool (pause and menu modes); says what is missing and exits 2 without them.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
exe=$root/build/release/wickfen
size=1280x768
seconds=10
cpus=0,1

usage() {
  sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'
  exit 1
}

while [ $# -gt 0 ]; do
  case $1 in
    --size) size=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --exe) exe=$2; shift 2 ;;
    -h|--help) usage ;;
    --*) echo "window-check: unknown option $1" >&2; exit 1 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || usage
mode=$1
shift

need() {
  command -v "$1" >/dev/null 2>&1 && return 0
  echo "window-check: $1 is missing (apt-get install $2); it is needed for this mode" >&2
  exit 2
}
need taskset util-linux
[ -x "$exe" ] || { echo "window-check: no game at $exe (build it first)" >&2; exit 1; }
case $mode in pause|menu) need xdotool xdotool ;; esac

work=$(mktemp -d /tmp/window-check.XXXXXX)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  need Xvfb xvfb
  n=90
  while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  Xvfb :$n -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
  [ -e /tmp/.X11-unix/X$n ] || { echo "window-check: Xvfb did not start on :$n" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=:$n
fi

ticks=$(getconf CLK_TCK)
# CPU seconds (every thread) the process has used so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Starts the game in the window with the given flags, recording its session to $work/log.
start_game() {
  rm -f "$work/log" "$work/out"
  taskset -c "$cpus" "$exe" --size "$size" --save-dir "$work/save" --frame-stats --record "$work/log" "$@" \
    >"$work/out" 2>&1 &
  game_pid=$!
}

# Ends the game as closing its window would (SDL turns SIGTERM into a quit) and waits for it.
stop_game() {
  kill -TERM "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# The game's window, once it has one.
window_of() {
  local wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --pid "$game_pid" 2>/dev/null | head -1) && [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "window-check: the game's window did not appear" >&2; cat "$work/out" >&2; exit 1; }
  echo "$wid"
}

press() {
  local wid
  wid=$(window_of)
  xdotool windowfocus "$wid" 2>/dev/null || true
  sleep 0.3
  xdotool key "$@"
}

# CPU share of a core and frames a second over the next $seconds, into $cpu and $fps; ends
# the game.
measure() {
  local t0 t1
  t0=$(cpu_ticks "$game_pid")
  sleep "$seconds"
  t1=$(cpu_ticks "$game_pid")
  stop_game
  # The frames of the measured span: the log's last ones whose times add up to it.
  read -r cpu fps < <(awk -v ms="$((seconds * 1000))" -v cpu="$(( (t1 - t0) * 100 ))" -v ticks="$ticks" -v s="$seconds" '
    /^f / { d[n++] = $2 }
    END {
      sum = 0; k = 0
      for (i = n - 1; i >= 0 && sum + d[i] <= ms; --i) { sum += d[i]; ++k }
      printf "%.0f %.1f\n", cpu / ticks / s, (sum > 0 ? k * 1000 / sum : 0)
    }' "$work/log")
}

frame_stats() { grep '^frame stats' "$work/out" || { cat "$work/out" >&2; echo "(no frame stats)"; }; }

case $mode in
  level)
    [ $# -ge 1 ] || usage
    taskset -c "$cpus" "$exe" --size "$size" --save-dir "$work/save" --frame-stats --level "$1" \
      --frames "$((seconds * 60))" >"$work/out" 2>&1
    echo "level $1 at $size, cpus $cpus: $(frame_stats)"
    ;;
  pause)
    [ $# -ge 1 ] || usage
    start_game --level "$1"
    sleep 3
    press Escape
    sleep 2  # the menu's own appearance settles
    measure
    grep -q ' key 27' "$work/log" || { echo "window-check: the Escape key never reached the game" >&2; exit 1; }
    echo "level $1 paused at $size, cpus $cpus: $fps frames/s, CPU $cpu % of a core; $(frame_stats)"
    ;;
  menu)
    [ $# -ge 1 ] || usage
    case $1 in
      main) start_game; sleep 10 ;;
      levels) start_game; sleep 10; press Return; sleep 3; press Return; sleep 4 ;;
      credits) start_game --scene 7; sleep 75 ;;
      *) echo "window-check: no menu '$1' (main, levels, credits)" >&2; exit 1 ;;
    esac
    measure
    echo "menu $1 at $size, cpus $cpus: $fps frames/s run, CPU $cpu % of a core; $(frame_stats)"
    ;;
  starts)
    from=${1:-0}
    to=${2:-59}
    printf '%-5s %-19s %-7s %-6s %s\n' level "first deltas (ms)" "fps" "CPU %" "frames drawn"
    for ((lv = from; lv <= to; ++lv)); do
      rm -f "$work/log"
      taskset -c "$cpus" "$exe" --size "$size" --save-dir "$work/save" --frame-stats --level "$lv" \
        --frames 180 --record "$work/log" >"$work/out" 2>&1 || { echo "$lv: the game failed"; cat "$work/out"; continue; }
      # The level is made in frame 2 (after the root's first frame and the splash's): its
      # frame and the next three are what its opening glide is first handed.
      deltas=$(awk '/^f / { if (n >= 2 && n <= 5) printf "%s%s", (n > 2 ? " " : ""), $2; ++n }' "$work/log")
      stats=$(frame_stats)
      fps=$(sed -n 's/.*(\([0-9.]*\) drawn\/s).*/\1/p' <<<"$stats")
      cpu=$(sed -n 's/.*CPU \([0-9]*\) %.*/\1/p' <<<"$stats")
      drawn=$(sed -n 's/.*frames, \([0-9]*\) drawn.*/\1/p' <<<"$stats")
      printf '%-5s %-19s %-7s %-6s %s\n' "$lv" "$deltas" "$fps" "$cpu" "$drawn"
    done
    ;;
  *) usage ;;
esac
