# Good options start the game: the title screen comes up and 9 ends it with status 0. An
# option given on the command line overrides a bad value of its variable, and "--" alone
# ends the options.
start_pane 80 25 "env STIPPELVELD_COLOURS=vga '$STIP_BIN' --colours=terminal --sound off --no-mouse; echo EXIT=\$? > '$E2E_WORK/exit'"
wait_for_menu
send 9
expect_exit 0

next_server
start_pane 80 25 "'$STIP_BIN' --; echo EXIT=\$? > '$E2E_WORK/exit'"
wait_for_menu
send 9
expect_exit 0
