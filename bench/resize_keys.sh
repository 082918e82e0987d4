#!/usr/bin/env bash
# What a window-size change between the pieces of a key does, for the closing figures of a
# change (e2e/cases/resize_inside_keys.sh is the test): the game in tmux at 80x25
# (TERM=tmux-256color, ESCDELAY=2000, sound off), each key sent in two pieces, once with a
# SIGWINCH that keeps the size between them and once without, after the game has read the
# first piece; then the keys of a whole match of two people, once unsplit and once split at
# random places (seed SEED, 31 by default) with resizes there. Prints what each gave.
# Usage: bash bench/resize_keys.sh [path/to/stippelveld]   (needs tmux)
set -euo pipefail
game=$(realpath "${1:-build/stippelveld}")
seed=${SEED:-31}
sock="stipresize$$"
servers=0
work=$(mktemp -d)
trap 'tm kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
tm() { tmux -L "$sock-$servers" -f /dev/null "$@"; }

until_true() {  # until_true WHAT COMMAND...: polls for up to 10 s
  local what=$1 deadline=$((SECONDS + 10))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || { echo "timed out waiting for $what" >&2; exit 1; }
    sleep 0.02
  done
}
shows() { tm capture-pane -p -t g | grep -q -- "$1"; }
read_count() { awk '/^rchar/ {print $2}' "/proc/$pid/io"; }
waits_having_read() {  # the game sleeps, having read $1 bytes
  local stat
  stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [[ "${stat%% *}" == S ]] && (($(read_count) >= $1))
}
start() {  # a fresh tmux server with the game at the title
  tm kill-server 2>/dev/null || true
  servers=$((servers + 1))
  tm new-session -d -s g -x 80 -y 25 \
    "env TERM=tmux-256color ESCDELAY=2000 STIPPELVELD_SOUND=off '$game'"
  tm set -sg escape-time 0
  until_true "the title" shows "Kies een mogelijkheid"
  pid=$(pgrep -P "$(tm display -p -t g '#{pane_pid}')" -x stippelveld || tm display -p -t g '#{pane_pid}')
  base=$(read_count)
  sent=0
}
send_bytes() {
  [[ -z "$1" ]] && return
  # shellcheck disable=SC2046  # one argument per byte
  tm send-keys -t g -H $(printf '%s' "$1" | od -An -v -tx1)
  sent=$((sent + $(printf '%s' "$1" | wc -c)))
}
# A SIGWINCH once everything sent has been read; then until the game has taken it.
resize() {
  until_true "the game to read" waits_having_read $((base + sent))
  local before
  before=$(read_count)
  kill -WINCH "$pid"
  until_true "the game to take the resize" waits_having_read $((before + 1))
  base=$((base + $(read_count) - before))
}
# pieces FIRST REST WITH: the key in two pieces, a resize between them when WITH is "yes".
pieces() {
  send_bytes "$1"
  [[ $3 == yes ]] && resize
  send_bytes "$2"
  until_true "the game to read" waits_having_read $((base + sent))
}
to_name_field() {
  send_bytes 1
  until_true "the setup" shows "Speler 1: ............... COMPUTER?"
  send_bytes n
  until_true "the name" shows "Speler 1: Wat is Uw naam?"
  send_bytes Ann
}
two_people() {  # from the first question of the setup to the board
  send_bytes n
  until_true "the name" shows "Speler 1: Wat is Uw naam?"
  send_bytes $'\r'
  until_true "player 2" shows "Speler 2: ............... COMPUTER?"
  send_bytes n
  until_true "the name" shows "Speler 2: Wat is Uw naam?"
  send_bytes $'\r'
  until_true "the board" shows "Geef Uw keuze"
}
name_now() { tm capture-pane -p -t g | sed -n 14p | sed -E 's/.*naam\? ([^ ]*).*/"\1"/'; }
where_now() {
  local screen
  screen=$(tm capture-pane -p -t g)
  if grep -q "INSTRUKTIES" <<<"$screen"; then echo "the instructions"
  elif grep -q "COMPUTER?" <<<"$screen"; then echo "the player setup"
  elif grep -q "Geef Uw keuze" <<<"$screen"; then echo "the match"
  elif grep -q "Kies een mogelijkheid" <<<"$screen"; then echo "the title menu"
  else echo "another screen"; fi
}

for with in no yes; do
  label=$([[ $with == yes ]] && echo "with a resize" || echo "unsplit by a resize")
  start
  pieces $'\e[' '19~' "$with"
  send_bytes 2
  until_true "the game to read" waits_having_read $((base + sent))
  sleep 0.2
  echo "title, ESC [ | 19~ (F8), then 2, $label: $(where_now)"
  for key in "D|X|Left, then X" "3~||Del" "é|"; do
    IFS='|' read -r rest extra what <<<"$key"
    start
    to_name_field
    if [[ $rest == é ]]; then
      pieces $'\xc3' $'\xa9' "$with"
      what="C3 | A9 (é)"
    else
      pieces $'\e[' "$rest" "$with"
      send_bytes "$extra"
      what="ESC [ | $rest ($what)"
    fi
    until_true "the game to read" waits_having_read $((base + sent))
    sleep 0.2
    echo "name field after Ann, $what, $label: $(name_now)"
  done
  start
  send_bytes 1
  until_true "the setup" shows "Speler 1: ............... COMPUTER?"
  two_people
  pieces $'\e' '[B' "$with"
  sleep 0.2
  echo "board, ESC | [B (Down), $label: $(where_now)"
done

# The whole match: every line drawn in a zig-zag over the field's bands.
up=$'\e[A' down=$'\e[B' right=$'\e[C' left=$'\e[D'
keys=("$left" $'\r')
sweep() { for ((i = 0; i < 26; i++)); do keys+=("$1" $'\r'); done; }
sweep "$right"; keys+=("$down" $'\r'); sweep "$left"
for band in 2 4; do
  keys+=("$down" "$left" $'\r'); sweep "$right"; keys+=("$down" $'\r'); sweep "$left"
done
keys+=("$down" "$left" $'\r'); sweep "$right"; keys+=("$left" "$left" "$down" $'\r')
for ((i = 0; i < 12; i++)); do keys+=("$left" $'\r'); done
stream=$(printf '%s' "${keys[@]}")
match() {  # match SPLIT: the end screen's text in $work/end-SPLIT
  start
  send_bytes 1
  until_true "the setup" shows "Speler 1: ............... COMPUTER?"
  two_people
  base=$(read_count)
  sent=0
  if [[ $1 == split ]]; then
    RANDOM=$seed
    local at=0 next n=0
    while ((at < ${#stream})); do
      next=$((at + 1 + RANDOM % 100))
      ((next > ${#stream})) && next=${#stream}
      send_bytes "${stream:at:next-at}"
      at=$next
      ((at < ${#stream})) && resize && n=$((n + 1))
    done
    resizes=$n
  else
    for ((i = 0; i < ${#keys[@]}; i += 60)); do
      send_bytes "$(printf '%s' "${keys[@]:i:60}")"
      until_true "the game to read" waits_having_read $((base + sent))
    done
  fi
  until_true "the game to read" waits_having_read $((base + sent))
  sleep 0.3
  tm capture-pane -p -t g >"$work/end-$1"
}
match whole
match split
ended() { grep -q "(Druk op ESCAPE)" "$work/end-$1" && echo "ended" || echo "not ended"; }
differ=$(diff "$work/end-whole" "$work/end-split" | grep -c '^>' || true)
echo "a whole match of ${#keys[@]} keys: unsplit $(ended whole); split with $resizes resizes $(ended split), $differ of 25 rows unlike the unsplit end"
tm kill-server 2>/dev/null || true
