# Every signal whose default action ends the program ends it with that signal, after the
# terminal is put back as it was: the orderly ones (TERM, INT, HUP, ...) by unwinding, the
# faults and SIGQUIT at once where they struck (SIGQUIT with its core dump).
cores_to_file=false
[[ "$(cat /proc/sys/kernel/core_pattern)" != "|"* ]] && cores_to_file=true
for name in TERM INT HUP PIPE ALRM USR1 USR2 XCPU XFSZ VTALRM PROF IO PWR \
  QUIT SEGV ABRT BUS FPE ILL TRAP SYS; do
  number=$(kill -l "$name")
  # A core-dump handler behind a pipe may take a core whatever the limit says.
  expected="SIGNAL=$number( CORE)?"
  start_shell
  if [[ $name == QUIT ]] && $cores_to_file; then
    # The core goes to the scenario's own folder.
    type_line "cd '$E2E_WORK' && ulimit -c unlimited"
    expected="SIGNAL=$number CORE"
  else
    type_line "ulimit -c 0"
  fi
  run_game_status_in_shell
  wait_for_menu
  pid=$(game_pid)
  [[ -n "$pid" ]] || fail "no game process found"
  kill -s "$name" "$pid"
  expect_end "$expected"
  expect_shell_restored
  rm -f "$E2E_WORK"/core*
  next_server
done
