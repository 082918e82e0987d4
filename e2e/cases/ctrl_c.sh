# Ctrl-C at the menu ends the program like SIGINT, and the terminal modes, the cursor and
# the colours are as before.
start_shell
run_game_in_shell
wait_for_menu
send C-c
expect_exit 130
expect_shell_restored
