# Clicks in a match: the first selects the line slot nearest to it, a second on it draws the line.
# Mouse reporting is on only while the board shows, and off at the menu, while suspended,
# after the end and after a crash; STIPPELVELD_MOUSE=off and --no-mouse keep it off.
mouse_flags() { pane_format '#{mouse_any_flag}#{mouse_sgr_flag}'; }
mouse_is() { [[ "$(mouse_flags)" == "$1" ]]; }
wait_for_mouse() { wait_until "mouse reporting $1 (shows $(mouse_flags))" mouse_is "$1"; }
# A press and a release of the first button on screen row $1, column $2, as SGR reports.
hex() { printf '%s' "$1" | od -An -tx1; }
sgr_click() {
  # shellcheck disable=SC2046  # one argument per byte
  send -H $(hex $'\e'"[<0;$2;$1M") $(hex $'\e'"[<0;$2;$1m")
}
# The same as the terminal's own (X10) report: button, column and row each plus 32.
x10_click() {
  local at
  at="$(printf '%x %x' $((32 + $2)) $((32 + $1)))"
  # shellcheck disable=SC2086  # one argument per byte
  send -H 1b 5b 4d 20 $at 1b 5b 4d 23 $at
}
two_people_match() {
  begin_setup
  setup_player 1 n Ann
  setup_player 2 n Bob
  wait_for_text_at 23 4 "(1) Ann.......: Geef Uw keuze"
}
line_at() { [[ "$(screen_text "$1" "$2" 4)" =~ ^(────|════)$ ]]; }
vertical_at() { [[ "$(screen_text "$1" "$2" 1)" == "║" ]]; }

for term in xterm-256color screen; do
  click=sgr_click
  [[ $term == screen ]] && click=x10_click  # its description knows only the X10 reports
  start_game "TERM=$term"
  wait_for_menu
  mouse_is 00 || fail "$term: mouse reporting on at the menu"
  two_people_match
  wait_for_mouse 1$([[ $term == screen ]] && echo 0 || echo 1)
  # Beside the field: left and right of it, the title; inside the first box, which
  # selects its nearest side; then the bottom right line, twice.
  $click 12 3
  $click 12 77
  $click 2 10
  $click 6 8
  wait_until "the first box's left side selected" vertical_at 6 7
  $click 19 69
  wait_until "the bottom right line selected" line_at 19 68
  $click 19 70
  wait_for_text_at 23 4 "(2) Bob.......: Geef Uw keuze"
  line_at 19 68 || fail "$term: the clicked line is not drawn"
  [[ "$(screen_text 5 8 4)" == "    " ]] || fail "$term: the first slot is not left empty"
  send Escape
  wait_for_menu
  wait_for_mouse 00
  send 9
  expect_exit 0
  next_server
done

# Off by choice: no reporting, and a click that arrives anyway selects nothing.
for how in "env STIPPELVELD_MOUSE=off '$STIP_BIN'" "env TERM=xterm-256color '$STIP_BIN' --no-mouse"; do
  start_pane 80 25 "$how; echo EXIT=\$? > '$E2E_WORK/exit'"
  two_people_match
  mouse_is 00 || fail "$how: mouse reporting on"
  sgr_click 19 69
  send Enter
  wait_for_text_at 23 4 "(2) Bob.......: Geef Uw keuze"
  line_at 5 8 || fail "$how: Enter did not draw the first slot"
  send Escape
  wait_for_menu
  send 9
  expect_exit 0
  next_server
done

# Suspended and resumed from a shell, then ended by a crash: reporting off, on, off.
start_shell
type_line "TERM=xterm-256color '$STIP_BIN'"
two_people_match
wait_for_mouse 11
send C-z
wait_for_text 'Stopped'
wait_for_mouse 00
type_line "fg"
wait_for_text_at 23 4 "(1) Ann.......: Geef Uw keuze"
wait_for_mouse 11
kill -SEGV "$(game_pid)"
wait_for_text 'Segmentation fault'
wait_for_mouse 00
