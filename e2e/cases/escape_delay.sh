# An arrow key whose bytes come apart (Escape, a pause, "[B") is read by the Escape delay:
# within ESCDELAY it is Down, after the default 100 ms it is Escape and leaves the match.
# The pause between the bytes is the test's input, not a wait for the screen.
two_people_match() {
  begin_setup
  setup_player 1 n Ann
  setup_player 2 n Bob
  wait_for_text_at 23 4 "(1) Ann.......: Geef Uw keuze"
}

start_game ESCDELAY=3000
two_people_match
send -H 1b
sleep 0.2
send -l "[B"
send Enter
wait_for_text_at 23 4 "(2) Bob.......: Geef Uw keuze"
[[ "$(screen_text 6 7 1)" =~ [│║] ]] || fail "ESCDELAY=3000: the split Down did not reach the left side"
send Escape
wait_for_menu
send 9
expect_exit 0
next_server

# The Escape alone leaves the match once the delay has passed, without waiting for more; its
# would-be rest, coming after that, is two keys of the menu, which refuses them.
start_game -u ESCDELAY
two_people_match
send -H 1b
wait_for_menu
send -l "[B"
send 9
expect_exit 0
