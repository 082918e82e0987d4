# Stops and ends that come from outside the game.
# 1. A SIGTSTP sent to the game alone (under a wrapper too) suspends it as Ctrl-Z does: the
#    shell gets the terminal back as it was and reports the job stopped; fg redraws it.
for how in wrapper direct; do
  start_shell
  type_line "stty -a > '$E2E_WORK/before'"
  if [[ $how == wrapper ]]; then
    type_line "sh -c \"'$STIP_BIN'\""
  else
    type_line "'$STIP_BIN'"
  fi
  wait_for_menu
  capture_attrs >"$E2E_WORK/title"
  pid=$(game_pid)
  [[ -n "$pid" ]] || fail "no game process found"
  kill -s TSTP "$pid"
  wait_for_text 'Stopped'
  expect_terminal_restored
  type_line "stty -a > '$E2E_WORK/stopped'"
  type_line "fg"
  wait_for_screen "$E2E_WORK/title"
  diff "$E2E_WORK/before" "$E2E_WORK/stopped" >&2 || fail "$how: the shell's modes differ while stopped"
  send 9
  type_line "echo EXIT=\$? > '$E2E_WORK/exit'; stty -a > '$E2E_WORK/after'; echo done"
  expect_exit 0
  expect_shell_restored
  next_server
done

# 2. bash's `kill %1` on a game stopped by Ctrl-Z (SIGTERM, then SIGCONT) ends it without
#    its touching the terminal from the background: with tostop set, a write would stop it
#    again, and so would any change of the terminal's modes. At the menu and on the board
#    (where mouse reporting is on until the game unwinds), with and without the mouse.
for where in menu board board-no-mouse; do
  start_shell
  type_line "stty tostop; stty -a > '$E2E_WORK/before'"
  option=""
  [[ $where == board-no-mouse ]] && option="--no-mouse"
  type_line "TERM=xterm-256color '$E2E_HELPER' status '$E2E_WORK/exit' -- '$STIP_BIN' $option"
  if [[ $where == menu ]]; then
    wait_for_menu
  else
    begin_setup
    setup_player 1 n Ann
    setup_player 2 n Bob
    wait_for_text_at 23 4 "(1) Ann.......: Geef Uw keuze"
  fi
  send C-z
  wait_for_text 'Stopped'
  job=$(pgrep -P "$(pane_format '#{pane_pid}')" -f -- "$E2E_HELPER")
  [[ -n "$job" ]] || fail "$where: no job found"
  type_line "kill %1"
  expect_end "SIGNAL=15"
  # The job's table is read once bash has reaped the job (it is gone from /proc): until
  # then bash still counts it stopped, and `wait` on a stopped job returns at once. bash
  # 5.2 now and then misses the end of a job that was continued and ended at once (it
  # stays a zombie that `jobs` lists as stopped): a SIGCHLD makes it look again.
  wait_until "$where: the job to end" eval "[[ ! -e /proc/$job || \$(ps -o stat= -p $job) == Z* ]]"
  kill -s CHLD "$(pane_format '#{pane_pid}')"
  wait_until "$where: bash to reap the ended job" eval "[[ ! -e /proc/$job ]]"
  type_line "jobs > '$E2E_WORK/jobs'; stty -a > '$E2E_WORK/after'; echo done"
  expect_shell_restored
  if grep -E 'Stopped|Running' "$E2E_WORK/jobs"; then
    fail "$where: the job is still there: $(cat "$E2E_WORK/jobs")"
  fi
  next_server
done
