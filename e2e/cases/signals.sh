# SIGTERM and SIGINT from outside end the program with 128 + the signal; a crash signal
# (SIGSEGV, SIGABRT) still puts the terminal back before the program dies of it.
for sig in TERM:143 INT:130 SEGV:139 ABRT:134; do
  name=${sig%%:*}
  status=${sig##*:}
  start_shell
  type_line "ulimit -c 0"
  run_game_in_shell
  wait_for_menu
  pid=$(game_pid)
  [[ -n "$pid" ]] || fail "no game process found"
  kill -s "$name" "$pid"
  expect_exit "$status"
  expect_shell_restored
  next_server
done
