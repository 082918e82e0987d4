# The title screen comes up with its menu and frame; 9 ends the program with status 0 and
# leaves the terminal as it was: the same modes, the cursor visible, plain colours.
start_shell
run_game_in_shell
wait_for_menu
text_at_is 16 31 "2. Instrukties" || fail "second menu line missing"
text_at_is 17 31 "9. Einde programma" || fail "third menu line missing"
text_at_is 20 30 "Kies een mogelijkheid" || fail "menu prompt missing"
text_at_is 2 1 "░░░╔══" || fail "frame corner missing"
text_at_is 23 74 "══╝░░░" || fail "frame corner missing"
# The frame border of a colour display: bright white on red, as the fixed 256-colour indices
# nearest the PC's FFFFFF and AA0000.
capture_attrs | head -n 1 | grep -q $'\e\\[38;5;231m\e\\[48;5;124m░' ||
  fail "frame border not bright white on red"
send 9
expect_exit 0
expect_shell_restored
