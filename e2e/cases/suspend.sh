# Ctrl-Z suspends the program to the shell; after fg the exact screen comes back.
start_shell
# Through sh -c, so that the shell does not go on with the echo while the game is stopped.
type_line "sh -c \"'$STIP_BIN'; echo EXIT=\\\$? > '$E2E_WORK/exit'\""
wait_for_menu
capture_attrs >"$E2E_WORK/title"
send C-z
wait_for_text 'Stopped'
[[ "$(pane_format '#{alternate_on} #{cursor_flag}')" == "0 1" ]] || fail "the shell is not back"
type_line "fg"
wait_for_screen "$E2E_WORK/title"
send 9
expect_exit 0
expect_terminal_restored
