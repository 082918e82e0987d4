#!/usr/bin/env bash
# Measures the game in a real terminal under tmux and prints medians:
#   at the idle main menu and during a human's turn (10 s each): CPU (% of one core),
#     wake-ups (the game's threads going to sleep and waking again: their voluntary context
#     switches), the times they were put on a CPU at all (/proc/PID/task/*/schedstat, which
#     also counts preemptions), and, in a second 10 s under strace, the system calls made;
#   bytes and write() calls per blink toggle (the slot toggles every second clock tick);
#   bytes for the first full screen, time from start to a drawn title screen, peak memory.
# Usage: bash bench/perf.sh [path/to/stippelveld] [runs]   (needs tmux, script and strace)
set -euo pipefail
game=$(realpath "${1:-build/stippelveld}")
runs=${2:-3}
sock="stipperf$$"
work=$(mktemp -d)
pid=""
trap '[ -z "$pid" ] || kill -TERM "$pid" 2>/dev/null || true; tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
tm() { tmux -L "$sock" -f /dev/null "$@"; }
window=10
toggles=$(echo "$window * 18.2065 / 2" | bc -l)

wait_for() {  # wait_for TEXT [timeout-seconds]
  local deadline=$((SECONDS + ${2:-10}))
  until tm capture-pane -p -t g 2>/dev/null | grep -qF -- "$1"; do
    [ $SECONDS -lt $deadline ] || { echo "timed out waiting for: $1" >&2; return 1; }
    sleep 0.01
  done
}
# Nanoseconds on a CPU, all threads.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{n += $1} END {printf "%d", n}'; }
# Sleeps of all the process's threads, each ended by one wake-up.
wakeups() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n}'; }
# Times any of its threads was put on a CPU: wake-ups and returns after a preemption.
slices() { cat /proc/"$1"/task/*/schedstat | awk '{n += $3} END {print n}'; }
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
# measure NAME: CPU and wake-ups over the window, then the system calls of a second window
# under strace; the write() calls of that window go to $work/NAME.writes.
measure() {
  local name=$1 c0 c1 w0 w1 s0 s1
  c0=$(cpu_ns "$pid"); w0=$(wakeups "$pid"); s0=$(slices "$pid")
  sleep "$window"
  c1=$(cpu_ns "$pid"); w1=$(wakeups "$pid"); s1=$(slices "$pid")
  eval "${name}_cpu+=(\"$(echo "($c1 - $c0) / 10000000 / $window" | bc -l)\")"
  eval "${name}_wake+=(\"$((w1 - w0))\")"
  eval "${name}_slices+=(\"$((s1 - s0))\")"
  timeout -s INT "$window" strace -f -qq -p "$pid" -e trace=all -o "$work/$name.trace" \
    >/dev/null 2>&1 || true
  eval "${name}_calls+=(\"$(grep -vc -e '<unfinished' -e 'resumed>' "$work/$name.trace" || true)\")"
  grep -E '^[0-9]+ +write\(' "$work/$name.trace" >"$work/$name.writes" || true
}

declare -a menu_cpu menu_wake menu_slices menu_calls turn_cpu turn_wake turn_slices turn_calls
declare -a startup toggle_bytes toggle_writes write_max full peak
for ((i = 0; i < runs; i++)); do
  t0=$(date +%s.%N)
  start_game
  wait_for "Kies een mogelijkheid"
  t1=$(date +%s.%N)
  startup+=("$(echo "($t1 - $t0) * 1000" | bc -l)")
  sleep 0.3
  full+=("$(stat -c %s "$work/out")")
  pid=$(game_pid)
  measure menu
  # Two humans with default names: the board screen and a blinking cursor.
  tm send-keys -t g 1; wait_for "Speler 1: ..............."
  tm send-keys -t g n; wait_for "Speler 1: Wat is Uw naam?"
  tm send-keys -t g Enter; wait_for "Speler 2: ..............."
  tm send-keys -t g n; wait_for "Speler 2: Wat is Uw naam?"
  tm send-keys -t g Enter; wait_for "Geef Uw keuze"
  sleep 0.5
  b0=$(stat -c %s "$work/out")
  measure turn
  b1=$(stat -c %s "$work/out")
  # Bytes over both windows (the plain one and the one under strace), the writes over one.
  toggle_bytes+=("$(echo "($b1 - $b0) / (2 * $toggles)" | bc -l)")
  toggle_writes+=("$(echo "$(wc -l <"$work/turn.writes") / $toggles" | bc -l)")
  write_max+=("$(sed -E 's/.*= ([0-9]+)$/\1/' "$work/turn.writes" | sort -n | tail -n1)")
  peak+=("$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")")
  stop_game "$pid"
done

m() { printf '%s\n' "$@" | median; }
printf 'runs: %d (medians); windows of %d s; %.1f blink toggles a window\n' "$runs" "$window" "$toggles"
printf 'start to drawn title screen:  %.0f ms\n' "$(m "${startup[@]}")"
for screen in menu turn; do
  declare -n cpu=${screen}_cpu wake=${screen}_wake slice=${screen}_slices calls=${screen}_calls
  printf '%-11s CPU %.4f %% of a core; per %d s: %s wake-ups, %s times on a CPU, %s system calls\n' \
    "$([ $screen = menu ] && echo 'idle menu:' || echo 'human turn:')" "$(m "${cpu[@]}")" \
    "$window" "$(m "${wake[@]}")" "$(m "${slice[@]}")" "$(m "${calls[@]}")"
  unset -n cpu wake slice calls
done
printf 'per blink toggle: %.1f bytes in %.2f write() calls; largest write %s bytes\n' \
  "$(m "${toggle_bytes[@]}")" "$(m "${toggle_writes[@]}")" "$(m "${write_max[@]}")"
printf 'bytes for the first screen:   %.0f\n' "$(m "${full[@]}")"
printf 'peak memory (VmHWM):          %.0f KiB\n' "$(m "${peak[@]}")"
