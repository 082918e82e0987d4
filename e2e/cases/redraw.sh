# Ctrl-L paints the whole screen again from the program's buffer: text written to the
# terminal behind the program's back disappears, at the menu and in a match.
# The scribbler puts the cursor back where it found it (ESC 7 ... ESC 8), as a status
# line does: the blinking slot moves the cursor relative to where the program left it,
# and a cursor moved behind its back would let the blink overwrite the scribble before
# the test has seen it.
scribble() {
  local tty
  tty=$(pane_format '#{pane_tty}')
  printf '\0337\033[10;10HKRABBEL-KRABBEL\033[24;60HKRABBEL\033[2J\033[1;1HKRABBEL\0338' >"$tty"
  wait_for_text KRABBEL
}

start_game
wait_for_menu
capture_attrs >"$E2E_WORK/menu"
scribble
send C-l
wait_for_screen "$E2E_WORK/menu"

send 1
setup_player 1 n Ann
setup_player 2 n Bob
wait_for_text_at 23 4 "(1) Ann.......: Geef Uw keuze"
send Right Right Enter
wait_for_text_at 23 4 "(2) Bob.......: Geef Uw keuze"
capture >"$E2E_WORK/match"
scribble
send C-l
# The selected slot blinks (the line just drawn, between ════ and ────): compare the text
# with both looks of it made one.
match_back() {
  diff <(capture | sed 's/════/────/g') <(sed 's/════/────/g' "$E2E_WORK/match") >/dev/null
}
wait_until "the match screen back without the scribbles" match_back
send Escape
wait_for_menu
send 9
expect_exit 0
