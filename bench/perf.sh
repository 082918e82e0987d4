#!/usr/bin/env bash
# Measures the game in a real terminal under tmux and prints medians:
#   CPU use at the idle main menu and during a human's turn (10 s each, % of one core),
#   bytes written to the terminal per blink toggle and for the first full screen,
#   time from start to a drawn title screen, peak memory.
# Usage: bash bench/perf.sh [path/to/stippelveld] [runs]
set -euo pipefail
game=$(realpath "${1:-build/stippelveld}")
runs=${2:-3}
sock="stipperf$$"
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null; tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
tm() { tmux -L "$sock" -f /dev/null "$@"; }
hz=$(getconf CLK_TCK)

wait_for() {  # wait_for TEXT [timeout-seconds]
  local deadline=$((SECONDS + ${2:-10}))
  until tm capture-pane -p -t g 2>/dev/null | grep -qF -- "$1"; do
    [ $SECONDS -lt $deadline ] || { echo "timed out waiting for: $1" >&2; return 1; }
    sleep 0.01
  done
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

start_game() {  # starts the game under script(1) so that its output can be counted
  rm -f "$work/out"
  tm new-session -d -s g -x 80 -y 25 "script -q -f -c '$game' $work/out"
  tm set -sg escape-time 0
}
game_pid() {
  local script_pid
  script_pid=$(tm display -p -t g '#{pane_pid}')
  pgrep -P "$script_pid" -f stippelveld | head -n1
}
stop_game() {  # ends the game (SIGTERM restores its terminal), then the tmux server
  kill -TERM "$1" 2>/dev/null || true
  local deadline=$((SECONDS + 5))
  while kill -0 "$1" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.05; done
  tm kill-server 2>/dev/null || true
}

declare -a idle turn startup toggle full peak
for ((i = 0; i < runs; i++)); do
  t0=$(date +%s.%N)
  start_game
  wait_for "Kies een mogelijkheid"
  t1=$(date +%s.%N)
  startup+=("$(echo "($t1 - $t0) * 1000" | bc -l)")
  sleep 0.3
  full+=("$(stat -c %s "$work/out")")
  pid=$(game_pid)
  c0=$(cpu_ticks "$pid"); sleep 10; c1=$(cpu_ticks "$pid")
  idle+=("$(echo "($c1 - $c0) * 100 / $hz / 10" | bc -l)")
  # Two humans with default names: the board screen and a blinking cursor.
  tm send-keys -t g 1; wait_for "Speler 1: ..............."
  tm send-keys -t g n; wait_for "Speler 1: Wat is Uw naam?"
  tm send-keys -t g Enter; wait_for "Speler 2: ..............."
  tm send-keys -t g n; wait_for "Speler 2: Wat is Uw naam?"
  tm send-keys -t g Enter; wait_for "Geef Uw keuze"
  sleep 0.5
  b0=$(stat -c %s "$work/out"); c0=$(cpu_ticks "$pid")
  sleep 10
  b1=$(stat -c %s "$work/out"); c1=$(cpu_ticks "$pid")
  turn+=("$(echo "($c1 - $c0) * 100 / $hz / 10" | bc -l)")
  # The slot toggles when more than 0.1 s passed: every second clock tick, 9.1 times a second.
  toggle+=("$(echo "($b1 - $b0) / (10 * 18.2065 / 2)" | bc -l)")
  peak+=("$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")")
  stop_game "$pid"
done

printf 'runs: %d (medians)\n' "$runs"
printf 'start to drawn title screen: %.0f ms\n' "$(printf '%s\n' "${startup[@]}" | median)"
printf 'CPU at the idle menu:        %.2f %% of a core\n' "$(printf '%s\n' "${idle[@]}" | median)"
printf 'CPU during a human turn:     %.2f %% of a core\n' "$(printf '%s\n' "${turn[@]}" | median)"
printf 'bytes per blink toggle:      %.1f\n' "$(printf '%s\n' "${toggle[@]}" | median)"
printf 'bytes for the first screen:  %.0f\n' "$(printf '%s\n' "${full[@]}" | median)"
printf 'peak memory (VmHWM):         %.0f KiB\n' "$(printf '%s\n' "${peak[@]}" | median)"
