# Ctrl-Z followed at once by a stream of Ctrl-\, Ctrl-C or Ctrl-S.
# 1. Where nothing can stop the game (an orphaned process group: the game on a terminal of
#    its own, as the relay runs it, or run by the tmux pane itself, and under setsid from a
#    shell, where the terminal is not even its controlling terminal), Ctrl-Z is refused like
#    any key without a use: the game never leaves its screen or its modes, so that the stream
#    reaches it as keys: Ctrl-\ and Ctrl-S are refused too (no quit, no core, no output
#    stopped), Ctrl-C ends it as Ctrl-C does.
# 2. Under a shell with job control the game stops: the keys it read behind the Ctrl-Z were
#    typed for the shell and are dropped, and the keyboard's signals of the stream are not
#    the game's: after fg it is at the menu as it was.
# The relay types its streams densely (a key every 50 us), so that keys land in whatever gap
# there is between the stop and the modes; tmux types a key every few milliseconds.
relay() {  # relay SCRIPT-LINES...: the steps, run by the relay with TERM=xterm-256color
  printf '%s\n' "$@" >"$E2E_WORK/steps"
  env TERM=xterm-256color STIPPELVELD_SOUND=off PS1='$ ' HISTFILE=/dev/null \
    "$E2E_HELPER" relay "$E2E_WORK/steps" -- "${command[@]}" >"$E2E_WORK/relay.log" 2>&1 ||
    fail "$(cat "$E2E_WORK/relay.log") (steps: $(tr '\n' ';' <"$E2E_WORK/steps"))"
}
command=("$STIP_BIN")
for key in '\x1c' '\x13'; do
  relay "expect mogelijkheid" 'send \x1a' "stream $key 300 50" "send 2" "expect INSTRUKTIES" \
    'at-most 0 \e[?1049l' 'send \e' "expect mogelijkheid" "send 9" "end exit 0"
done
# Ctrl-C ends the game; the Ctrl-C that come while it puts the terminal back may end it as
# the signal, and may drop its last output (the terminal's own flush on an interrupt).
relay "expect mogelijkheid" 'send \x1a' 'stream \x03 300 50' "end exit 130|signal INT" \
  'at-most 1 \e[?1049l'

# bash without line editing reads whole lines, so that keys left in the terminal's queue
# cannot turn what follows into something else.
command=(bash --norc --noprofile --noediting -i)
for key in '\x1c' '\x03' '\x13'; do
  rm -f "$E2E_WORK/exit"
  # Once the shell has the terminal, Ctrl-Q lets its output go on after its own flow
  # control, and Enter ends a line of the keys left in the terminal's queue before fg's;
  # exit once the game has left its screen.
  relay 'expect $ ' "send '$E2E_HELPER' status '$E2E_WORK/exit' -- '$STIP_BIN'\r" \
    "expect mogelijkheid" 'send \x1a' "stream $key 300 50" foreground 'send \x11\rfg\r' \
    "expect mogelijkheid" "send 9" 'expect \e[?1049l' 'send exit\r' "end exit 0"
  expect_end "EXIT=0"
done

stream() {  # stream KEY: Ctrl-Z, then 30 of KEY, each in a write of its own (some 2 ms apart)
  local i
  send C-z
  for ((i = 0; i < 30; i++)); do send "$1" 2>/dev/null || true; done
}
# How often the game left the alternate screen (tmux's TERM here is "screen").
screen_left() { grep -o $'\e\\[?1049l' "$E2E_WORK/output" | wc -l; }
# The stream's outcome: the game answers keys and never left its screen.
expect_outcome() {
  local what=$1
  send 2
  wait_for_text_at 3 5 " INSTRUKTIES STIPPELVELD"
  (($(screen_left) == 0)) || fail "$what: the game left its screen"
  send Escape
  wait_for_menu
  send 9
  expect_end "EXIT=0"
}

# In tmux (Ctrl-C, which ends the game at once, is left to the relay above).
for key in 'C-\' C-s; do
  # The pane's own program: sh, the status helper and the game in one process group.
  start_pane 80 25 "'$E2E_HELPER' status '$E2E_WORK/exit' -- '$STIP_BIN'"
  wait_for_menu
  tm pipe-pane -o -t "$E2E_SESSION" "cat > '$E2E_WORK/output'"
  stream "$key"
  expect_outcome "bare pane, $key"
  tm pipe-pane -t "$E2E_SESSION"
  next_server

  start_shell
  run_game_status_in_shell "setsid -w"
  wait_for_menu
  tm pipe-pane -o -t "$E2E_SESSION" "cat > '$E2E_WORK/output'"
  stream "$key"
  expect_outcome "setsid, $key"
  tm pipe-pane -t "$E2E_SESSION"
  expect_shell_restored
  next_server
done

game_state() { awk '{print $3}' "/proc/$1/stat" 2>/dev/null; }
for key in 'C-\' C-c C-s; do
  start_shell
  type_line "stty -a > '$E2E_WORK/before'"
  type_line "'$E2E_HELPER' status '$E2E_WORK/exit' -- '$STIP_BIN'"
  wait_for_menu
  capture_attrs >"$E2E_WORK/title"
  pid=$(game_pid)
  [[ -n "$pid" ]] || fail "no game process"
  stream "$key"
  wait_until "the game to stop ($key)" eval '[[ "$(game_state "$pid")" == T ]]'
  # Output stopped by the shell's own flow control goes on; a fresh line for fg.
  send C-q
  send C-c
  wait_for_text '^\$ *$'
  type_line "fg"
  wait_for_screen "$E2E_WORK/title"
  send 9
  expect_end "EXIT=0"
  type_line "stty -a > '$E2E_WORK/after'; echo done"
  expect_shell_restored
  next_server
done
