# A terminal that is the game's input and output but not its controlling terminal (started
# with setsid): on every way out the terminal is put back as it was: the program's end, an
# ending signal, Ctrl-C and a fault.
for how in quit TERM ctrl-c SEGV; do
  start_shell
  type_line "ulimit -c 0"
  run_game_status_in_shell "setsid -w"
  wait_for_menu
  case $how in
    quit)
      send 9
      expect_end "EXIT=0"
      ;;
    ctrl-c)
      send C-c
      expect_end "EXIT=130|SIGNAL=2"
      ;;
    *)
      pid=$(game_pid)
      [[ -n "$pid" ]] || fail "no game process found"
      kill -s "$how" "$pid"
      expect_end "SIGNAL=$(kill -l "$how")( CORE)?"
      ;;
  esac
  expect_shell_restored
  next_server
done
