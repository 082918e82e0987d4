# Ctrl-Z suspends the program to the shell with the shell's terminal modes; after fg the
# exact screen comes back, and after the program the terminal is as before.
start_shell
type_line "stty -a > '$E2E_WORK/before'"
# Through sh -c, so that the game runs as part of a job that is not the game alone.
type_line "sh -c \"'$STIP_BIN'; echo EXIT=\\\$? > '$E2E_WORK/exit'\""
wait_for_menu
capture_attrs >"$E2E_WORK/title"
send C-z
wait_for_text 'Stopped'
type_line "stty -a > '$E2E_WORK/stopped'"
type_line "fg"
wait_for_screen "$E2E_WORK/title"
diff "$E2E_WORK/before" "$E2E_WORK/stopped" >&2 || fail "the shell's modes differ while stopped"
send 9
expect_exit 0
type_line "stty -a > '$E2E_WORK/after'; echo done"
expect_shell_restored
