# A button's press and its release come as separate reports, as long apart as a finger
# makes them. Whatever the button (the first, the middle, the right, the wheel) and the gap,
# the game goes on drawing after them without waiting for a key: the selected slot blinks on
# a person's turn, the moves go on in a match of two computer players; and a click of the
# first button still selects the slot.
hex() { printf '%s' "$1" | od -An -tx1; }
# A report of button $1 at screen row $2, column $3; $4 M a press, m a release. As SGR, or
# with format=x10 as the terminal's own report (button, column and row each plus 32; a
# release names no button).
format=sgr
report() {
  if [[ $format == sgr ]]; then
    # shellcheck disable=SC2046  # one argument per byte
    send -H $(hex $'\e'"[<$1;$3;$2$4")
  else
    local b=$1
    [[ $4 == m ]] && b=3
    # shellcheck disable=SC2046  # one argument per byte
    send -H 1b 5b 4d $(printf '%x %x %x' $((32 + b)) $((32 + $3)) $((32 + $2)))
  fi
}
# Presses button $1 at row $2, column $3 and releases it $4 seconds later (the wheel has no
# release).
press_and_release() {
  report "$1" "$2" "$3" M
  [[ $1 -ge 64 ]] && return
  sleep "$4"  # the gap between the reports, not a wait for the screen
  report "$1" "$2" "$3" m
}
# The screen changes three times in a row without a key: the game is drawing.
changed_since() { [[ "$(capture_attrs)" != "$(cat "$E2E_WORK/shown")" ]]; }
expect_drawing() {
  local n
  for n in 1 2 3; do
    capture_attrs >"$E2E_WORK/shown"
    wait_until "the screen to change ($*, change $n)" changed_since
  done
}
selected_at() { [[ "$(screen_text "$1" "$2" 4)" =~ ^(════)$ ]]; }

two_people_match() {
  begin_setup
  setup_player 1 n Ann
  setup_player 2 n Bob
  wait_for_text_at 23 4 "(1) Ann.......: Geef Uw keuze"
  wait_until "mouse reporting on" [ "$(pane_format '#{mouse_any_flag}')" = 1 ]
}
# Each button, then a click of the first on the bottom right slot, which selects it.
buttons_on_a_persons_turn() {
  local gap button
  for gap in "$@"; do
    for button in 1 2 64 65; do
      press_and_release "$button" 10 20 "$gap"
      expect_drawing "$format: button $button, ${gap} s apart, a person's turn"
    done
    press_and_release 0 19 69 "$gap"
    expect_drawing "$format: the first button, ${gap} s apart, a person's turn"
    wait_until "the clicked slot selected" selected_at 19 68
    send Left
    wait_until "the slot left again" eval '! selected_at 19 68'
  done
}

# Under screen, whose description knows only the terminal's own reports.
start_game "TERM=screen"
format=x10
two_people_match
buttons_on_a_persons_turn 0.02 0.3
send Escape
wait_for_menu
send 9
expect_exit 0
next_server

start_game "TERM=xterm-256color"
format=sgr
two_people_match
buttons_on_a_persons_turn 0 0.02 0.1 0.3
send Escape
wait_for_menu
# Two computer players: the moves go on after every report.
begin_setup
setup_player 1 j
setup_player 2 j
wait_for_text_at 20 31 "Kies het spelniveau"
send 1
wait_for_text "Dit is mijn keuze"
for gap in 0 0.1 0.3; do
  for button in 0 2 64; do
    press_and_release "$button" 10 20 "$gap"
    expect_drawing "button $button, ${gap} s apart, two computer players"
  done
done
send Escape
wait_for_menu
send 9
expect_exit 0
