# Two people play from the main menu: lines appear at their cells, a closed box gets its
# owner's digit and score, the same player moves again, Escape returns to the menu.
start_game
begin_setup
setup_player 1 n Ann
setup_player 2 n
wait_for_text_at 23 4 "(1) Ann.......: Geef Uw keuze"
text_at_is 23 46 "Ann......:  0" || fail "player 1's score section"
text_at_is 23 64 "Speler 2.:  0" || fail "player 2's score section"
text_at_is 2 5 "STIPPELVELD" || fail "title box"

# Player 1 draws the top of the first box: the cursor starts on it.
send Enter
wait_for_text_at 23 4 "(2) Speler 2..: Geef Uw keuze"
[[ "$(screen_text 5 8 4)" =~ ^(────|════)$ ]] || fail "the line at row 5, columns 8-11"
# Player 2: Down goes to the left side of the box.
send Down Enter
wait_for_text_at 23 4 "(1) Ann.......: "
[[ "$(screen_text 6 7 1)" =~ [│║] ]] || fail "the left side at row 6, column 7"
# Player 1: Down goes to the bottom of the box.
send Down Enter
wait_for_text_at 23 4 "(2) Speler 2..: "
[[ "$(screen_text 7 8 4)" =~ ^(────|════)$ ]] || fail "the bottom at row 7, columns 8-11"
# Player 2: Up, Up, Right reach the right side; it closes the box.
send Up Up Right Enter
wait_for_text_at 6 9 " 2 "
wait_for_text_at 23 75 " 1"
text_at_is 23 4 "(2) Speler 2..: " || fail "the player who closed a box moves again"
text_at_is 23 57 " 0" || fail "player 1's score unchanged"

send Escape
wait_for_menu
send 9
expect_exit 0
