# Ctrl-Z followed at once by a stream of Ctrl-\, Ctrl-C or Ctrl-S.
# 1. Where nothing can stop the game (an orphaned process group: the game run by the pane
#    itself, whose session has no shell to resume it, and under setsid from a shell, where the
#    terminal is not even its controlling terminal), Ctrl-Z is refused like any key without a
#    use: the game never leaves its screen or its modes, so that the stream reaches it as keys:
#    Ctrl-\ and Ctrl-S are refused too (no quit, no core, no output stopped), Ctrl-C ends it
#    as Ctrl-C does.
# 2. Under a shell with job control the game stops: the keys it read behind the Ctrl-Z were
#    typed for the shell and are dropped, and the keyboard's signals of the stream are not
#    the game's: after fg it is at the menu as it was.
stream() {  # stream KEY: Ctrl-Z and 30 of KEY in one write
  local keys=(C-z) i
  for ((i = 0; i < 30; i++)); do keys+=("$1"); done
  send "${keys[@]}"
}
# How often the game left the alternate screen (tmux's TERM here is "screen").
screen_left() { grep -o $'\e\\[?1049l' "$E2E_WORK/output" | wc -l; }
# The stream's outcome: the game never left its screen before its end, which the stream
# brought (Ctrl-C) or 9 does.
expect_outcome() {
  local what=$1 key=$2
  if [[ $key == C-c ]]; then
    expect_end "EXIT=130"
    wait_until "$what: the end's output" eval '(($(screen_left) >= 1))'
    (($(screen_left) == 1)) || fail "$what: the game left its screen before its end"
    return
  fi
  send 2
  wait_for_text_at 3 5 " INSTRUKTIES STIPPELVELD"
  (($(screen_left) == 0)) || fail "$what: the game left its screen"
  send Escape
  wait_for_menu
  send 9
  expect_end "EXIT=0"
}

for key in 'C-\' C-c C-s; do
  # The pane's own program: sh, the status helper and the game in one process group.
  start_pane 80 25 "'$E2E_HELPER' status '$E2E_WORK/exit' -- '$STIP_BIN'"
  wait_for_menu
  tm pipe-pane -o -t "$E2E_SESSION" "cat > '$E2E_WORK/output'"
  stream "$key"
  expect_outcome "bare pane, $key" "$key"
  tm pipe-pane -t "$E2E_SESSION"
  next_server

  start_shell
  run_game_status_in_shell "setsid -w"
  wait_for_menu
  tm pipe-pane -o -t "$E2E_SESSION" "cat > '$E2E_WORK/output'"
  stream "$key"
  expect_outcome "setsid, $key" "$key"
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
