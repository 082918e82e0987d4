# Ctrl-C at the menu and in the middle of a match ends the program like SIGINT, and the
# terminal modes, the cursor and the colours are as before.
start_shell
run_game_in_shell
wait_for_menu
send C-c
expect_exit 130
expect_shell_restored
next_server

start_shell
run_game_in_shell
begin_setup
setup_player 1 n
setup_player 2 n
wait_for_text_at 23 4 "(1) Speler 1..: Geef Uw keuze"
send Enter
wait_for_text_at 23 4 "(2) Speler 2..: Geef Uw keuze"
send C-c
expect_exit 130
expect_shell_restored
