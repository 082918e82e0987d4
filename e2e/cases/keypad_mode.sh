# While the game shows, the terminal's cursor keys and keypad are in application mode (the
# keypad then gives what its keys show, as ESC O sequences), again after a suspend; the
# shell gets them back in normal mode, while the game is stopped and after it ends.
modes_are() { [[ "$(pane_modes)" == "$1" ]]; }
expect_modes() { wait_until "$2 (alternate, cursor, keypad cursor, keypad = $(pane_modes))" modes_are "$1"; }
start_shell
type_line "TERM=xterm-256color '$STIP_BIN'"
wait_for_menu
expect_modes "1 0 1 1" "application mode while the game shows"
send C-z
wait_for_text 'Stopped'
expect_modes "0 1 0 0" "normal mode while stopped"
type_line "fg"
wait_for_menu
expect_modes "1 0 1 1" "application mode again after fg"
send KP2
wait_for_text_at 3 5 " INSTRUKTIES STIPPELVELD"
send Escape
wait_for_menu
send 9
wait_for_text '^\$'
expect_terminal_restored
