#!/usr/bin/env bash
# Counts what the game sends to the terminal and the system calls it makes, under strace,
# in tmux at 80x25 but with TMUX unset, so that the game takes the terminal for what TERM
# says (tmux itself may then show repeats wrongly: only the bytes count here; the waits
# look for texts without repeated letters), for each terminal type given (default:
# xterm-256color tmux-256color screen linux), with sound off so that only the screen's work
# is counted:
#   the first screen: bytes and write() calls from the start to the standing title screen,
#   beside those of plain curses drawing the same cells in the same run
#   (stippelveld-curses-reference, built beside the game under bench/, or REFERENCE);
#   a blink toggle in a human's turn: bytes and all system calls of all threads per write()
#   (one write a toggle), and write() calls per toggle that the clock gives (the slot toggles
#   every second tick), over a window of WINDOW seconds.
# Medians of RUNS runs. Usage:
#   bash bench/terminal_bytes.sh [path/to/stippelveld] [runs] [term ...]
# Needs tmux and strace.
set -euo pipefail
game=$(realpath "${1:-build/stippelveld}")
runs=${2:-3}
shift $(($# > 2 ? 2 : $#))
terms=("$@")
[ ${#terms[@]} -gt 0 ] || terms=(xterm-256color tmux-256color screen linux)
reference=$(realpath "${REFERENCE:-$(dirname "$game")/bench/stippelveld-curses-reference}")
window=${WINDOW:-5}
sock="stipbytes$$"
work=$(mktemp -d)
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
tm() { tmux -L "$sock" -f /dev/null "$@"; }
toggles=$(echo "$window * 18.2065 / 2" | bc -l)

wait_for() {  # wait_for TEXT: polls the pane for up to 10 s
  local deadline=$((SECONDS + 10))
  until tm capture-pane -p -t g 2>/dev/null | grep -qF -- "$1"; do
    [ $SECONDS -lt $deadline ] || { echo "timed out waiting for: $1" >&2; return 1; }
    sleep 0.01
  done
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
# Whole system calls in a trace (a call split by another thread counts once).
calls() { grep -vc -e 'resumed>' -e '+++ exited' -e '--- SIG' "$1" || true; }
# Writes to the terminal (strace -y names each descriptor's file: output that the game drops
# into /dev/null does not count).
writes() { grep -cE "^[0-9]+ +write\(1</dev/pts/" "$1" || true; }
written() { grep -E "^[0-9]+ +write\(1</dev/pts/" "$1" | sed -E "s/.*= ([0-9]+)$/\1/" | awk "{n += \$1} END {print n + 0}"; }

for term in "${terms[@]}"; do
  declare -a first_bytes=() first_writes=() t_bytes=() t_writes=() t_calls=()
  declare -a ref_bytes=() ref_writes=()
  for ((i = 0; i < runs; i++)); do
    rm -f "$work/trace"
    tm new-session -d -s g -x 80 -y 25 \
      "env -u TMUX -u STY TERM=$term strace -f -qq -y -o $work/trace $reference"
    wait_for "Kies een mogelijkheid"
    sleep 0.5
    ref_bytes+=("$(written "$work/trace")")
    ref_writes+=("$(writes "$work/trace")")
    tm send-keys -t g 9
    sleep 0.3
    tm kill-server 2>/dev/null || true

    rm -f "$work/trace"
    tm new-session -d -s g -x 80 -y 25 \
      "env -u TMUX -u STY TERM=$term strace -f -qq -y -o $work/trace $game --sound=off"
    wait_for "Kies een mogelijkheid"
    sleep 0.5  # the title stands: nothing more is written until a key
    first_bytes+=("$(written "$work/trace")")
    first_writes+=("$(writes "$work/trace")")
    # Two humans with default names: the board and a blinking slot.
    tm send-keys -t g 1; wait_for "Speler 1:"
    tm send-keys -t g n; wait_for "Speler 1: Wat is Uw naam?"
    tm send-keys -t g Enter; wait_for "Speler 2:"
    tm send-keys -t g n; wait_for "Speler 2: Wat is Uw naam?"
    tm send-keys -t g Enter; wait_for "Geef Uw keuze"
    sleep 0.5
    cp "$work/trace" "$work/t0"
    sleep "$window"
    cp "$work/trace" "$work/t1"
    b0=$(written "$work/t0"); b1=$(written "$work/t1")
    c0=$(calls "$work/t0"); c1=$(calls "$work/t1")
    w0=$(writes "$work/t0"); w1=$(writes "$work/t1")
    # Each toggle is one write (nothing else is drawn): per write, as the window may hold
    # one toggle more or less than its length gives.
    t_bytes+=("$(echo "($b1 - $b0) / ($w1 - $w0)" | bc -l)")
    t_writes+=("$(echo "($w1 - $w0) / $toggles" | bc -l)")
    t_calls+=("$(echo "($c1 - $c0) / ($w1 - $w0)" | bc -l)")
    [ -z "${KEEP_TRACE:-}" ] || tail -n +"$(($(wc -l <"$work/t0") + 1))" "$work/t1" >"$KEEP_TRACE.$term"
    tm send-keys -t g Escape; wait_for "Kies een mogelijkheid"
    tm send-keys -t g 9
    sleep 0.3
    tm kill-server 2>/dev/null || true
  done
  m() { printf '%s\n' "$@" | median; }
  printf '%-15s first screen %5.0f bytes in %3.0f writes (curses, same cells: %5.0f in %3.0f); a toggle %5.1f bytes, %4.2f system calls (%4.2f writes a toggle)\n' \
    "$term" "$(m "${first_bytes[@]}")" "$(m "${first_writes[@]}")" "$(m "${ref_bytes[@]}")" \
    "$(m "${ref_writes[@]}")" "$(m "${t_bytes[@]}")" "$(m "${t_calls[@]}")" "$(m "${t_writes[@]}")"
  unset first_bytes first_writes t_bytes t_writes t_calls ref_bytes ref_writes
done
echo "runs: $runs (medians), toggle window $window s ($(printf '%.1f' "$toggles") toggles)"
