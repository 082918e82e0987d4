# Closing the terminal ends the program promptly (in milliseconds; the test allows five
# seconds so that a busy machine cannot make it flaky), whether SIGHUP is caught or ignored
# (then the closed terminal itself ends it). A program that spins on a dead terminal never
# ends and fails it.
for hup in default ignored; do
  if [[ $hup == ignored ]]; then
    start_pane 80 25 "trap '' HUP; '$STIP_BIN'"
  else
    start_game
  fi
  wait_for_menu
  pid=$(game_pid)
  [[ -n "$pid" ]] || fail "no game process found"
  tm kill-session -t "$E2E_SESSION"
  next_server
  # A process that has ended but is not yet reaped (state Z) counts as gone.
  running() { [[ "$(ps -o stat= -p "$pid" 2>/dev/null)" == [^Z]* ]]; }
  t0=$(date +%s%N)
  for _ in $(seq 100); do
    running || break
    sleep 0.05
  done
  echo "$hup SIGHUP: ended $(( ($(date +%s%N) - t0) / 1000000 )) ms after the terminal closed"
  if running; then
    ps -o pid,stat,time,cmd -p "$pid" >&2
    kill -9 "$pid"
    fail "the program ($hup SIGHUP) still runs five seconds after its terminal closed"
  fi
done
