#!/usr/bin/env bash
# What the sound costs at the start, with the test sound card (built beside the game as
# libasound_module_pcm_testcard.so) as the default device, the game in tmux at 80x25:
#   files and devices opened or looked at (openat, open, access, stat) from the start to the
#   standing title screen, in all and those of the sound library (its configuration, plugins
#   and devices), under strace;
#   peak memory (maximum resident set size, /usr/bin/time -v) with the title shown, with the
#   sound as it comes and with --sound=off;
#   the first tone's delay: from sending a refused key (its beep) to the moment the card
#   hears the beep's first frame (its log), tmux's passing of the key included.
# Medians of RUNS runs. Usage: bash bench/sound_start.sh [path/to/stippelveld] [runs]
# Needs tmux, strace and /usr/bin/time.
set -euo pipefail
game=$(realpath "${1:-build/stippelveld}")
runs=${2:-3}
card=${CARD:-$(dirname "$game")/libasound_module_pcm_testcard.so}
[ -f "$card" ] || { echo "no test sound card at $card" >&2; exit 1; }
sock="stipsound$$"
work=$(mktemp -d)
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
tm() { tmux -L "$sock" -f /dev/null "$@"; }
home="$work/home"
mkdir -p "$home"
cat >"$home/.asoundrc" <<CONF
pcm_type.testcard { lib "$card" }
pcm.!default { type testcard; samples "$home/samples.raw"; log "$home/card.log" }
CONF

wait_for() {  # wait_for TEXT: polls the pane for up to 10 s
  local deadline=$((SECONDS + 10))
  until tm capture-pane -p -t g 2>/dev/null | grep -qF -- "$1"; do
    [ $SECONDS -lt $deadline ] || { echo "timed out waiting for: $1" >&2; return 1; }
    sleep 0.01
  done
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
run_game() {  # run_game COMMAND...: in a fresh tmux server, until the title stands
  rm -f "$home/card.log" "$home/samples.raw"
  tm new-session -d -s g -x 80 -y 25 "env -u SSH_CONNECTION -u SSH_TTY HOME='$home' $*"
  wait_for "Kies een mogelijkheid"
  sleep 0.3
}
quit_game() {
  tm send-keys -t g 9
  local deadline=$((SECONDS + 5))
  while tm has-session -t g 2>/dev/null && ((SECONDS < deadline)); do sleep 0.05; done
  tm kill-server 2>/dev/null || true
}

declare -a files sound_files peak peak_off delay
for ((i = 0; i < runs; i++)); do
  run_game strace -f -qq -e trace=openat,open,access,stat,newfstatat -o "$work/files" "$game"
  files+=("$(grep -vc -e 'resumed>' -e '+++ exited' "$work/files" || true)")
  sound_files+=("$(grep -v 'resumed>' "$work/files" | grep -cE 'alsa|asound|/dev/snd|testcard' || true)")
  quit_game

  run_game /usr/bin/time -v -o "$work/mem" "$game"
  quit_game
  peak+=("$(awk -F': ' '/Maximum resident/ {print $2}' "$work/mem")")
  run_game /usr/bin/time -v -o "$work/mem" "$game" --sound=off
  quit_game
  peak_off+=("$(awk -F': ' '/Maximum resident/ {print $2}' "$work/mem")")

  run_game "$game"
  sent=$(date +%s.%N)
  tm send-keys -t g x
  deadline=$((SECONDS + 5))
  until grep -q '^start' "$home/card.log" 2>/dev/null; do
    ((SECONDS < deadline)) || { echo "the beep was never heard" >&2; exit 1; }
    sleep 0.005
  done
  heard=$(awk '/^start/ {print $2; exit}' "$home/card.log")
  delay+=("$(echo "($heard - $sent) * 1000" | bc -l)")
  quit_game
done
m() { printf '%s\n' "$@" | median; }
printf 'before the first tone: %s files and devices looked at, %s of them the sound library'"'"'s\n' \
  "$(m "${files[@]}")" "$(m "${sound_files[@]}")"
printf 'peak memory at the title: %s KiB with sound, %s KiB with --sound=off\n' \
  "$(m "${peak[@]}")" "$(m "${peak_off[@]}")"
printf 'first tone heard %.1f ms after its key was sent\n' "$(m "${delay[@]}")"
echo "runs: $runs (medians)"
