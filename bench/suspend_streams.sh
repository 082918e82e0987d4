#!/usr/bin/env bash
# What Ctrl-Z followed at once by 300 Ctrl-\, Ctrl-C or Ctrl-S (a write each, 50 us apart)
# does, for the closing figures of a change (e2e/cases/suspend_streams.sh is the test), on a
# pseudo-terminal of its own (the e2e helper's relay, TERM=xterm-256color, sound off):
#   orphaned: the game is the terminal's own program, so that nothing could resume it; then
#     2 should open its instructions, the game never having left its screen, and 9 end it
#     (Ctrl-C: it ends as Ctrl-C does, leaving its screen once);
#   job control: under bash; once bash has the terminal, fg, then 9 should end it with 0.
# Prints for each what the relay saw (its first step that did not hold) and how the game
# ended. RUNS runs of each (3 unless given).
# Usage: bash bench/suspend_streams.sh [path/to/stippelveld] [runs] [helper]
set -uo pipefail
game=$(realpath "${1:-build/stippelveld}")
runs=${2:-3}
helper=$(realpath "${3:-$(dirname "$game")/stippelveld-e2e-helper}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

relay() {  # relay COMMAND... < steps: the relay's last line
  env TERM=xterm-256color STIPPELVELD_SOUND=off PS1='$ ' HISTFILE=/dev/null E2E_TIMEOUT=3 \
    "$helper" relay "$work/steps" -- "$@" 2>&1 | tail -n 1 | cut -c 1-110
}
for key in '\x1c' '\x03' '\x13'; do
  name=$(case $key in '\x1c') echo 'Ctrl-\';; '\x03') echo Ctrl-C;; *) echo Ctrl-S;; esac)
  for ((i = 0; i < runs; i++)); do
    if [[ $key == '\x03' ]]; then
      printf '%s\n' "expect mogelijkheid" 'send \x1a' "stream $key 300 50" \
        'end exit 130|signal INT' 'at-most 1 \e[?1049l' >"$work/steps"
    else
      printf '%s\n' "expect mogelijkheid" 'send \x1a' "stream $key 300 50" "send 2" \
        "expect INSTRUKTIES" 'at-most 0 \e[?1049l' 'send \e' "expect mogelijkheid" "send 9" \
        "end exit 0" >"$work/steps"
    fi
    echo "orphaned, Ctrl-Z and $name: $(relay "$game")"
  done
  for ((i = 0; i < runs; i++)); do
    rm -f "$work/exit"
    printf '%s\n' 'expect $ ' "send '$helper' status '$work/exit' -- '$game'\\r" \
      "expect mogelijkheid" 'send \x1a' "stream $key 300 50" foreground 'send \x11\rfg\r' \
      "expect mogelijkheid" "send 9" 'expect \e[?1049l' 'send exit\r' "end exit 0" >"$work/steps"
    seen=$(relay bash --norc --noprofile --noediting -i)
    echo "job control, Ctrl-Z and $name, fg, 9: the game $(cat "$work/exit" 2>/dev/null || echo "still running"); $seen"
  done
done
