# The master level: offered as line 3 of the level choice only with --master or
# STIPPELVELD_MASTER=on, shown as "Niveau: Meester" on the board, where the computer then
# draws its first line and hands the turn over.
level_screen() {
  begin_setup
  setup_player 1 j
  setup_player 2 n Piet
  wait_for_text_at 20 31 "Kies het spelniveau"
}

start_pane 80 25 "'$STIP_BIN' --master; echo EXIT=\$? > '$E2E_WORK/exit'"
level_screen
text_at_is 16 33 "2. Gevorderden" || fail "level choice 2"
text_at_is 17 33 "3. Meester" || fail "no line 3 with --master"
send 3
wait_for_text_at 2 32 "Niveau: Meester"
wait_for_text_at 23 4 "(2) Piet......: Geef Uw keuze"
send Escape
wait_for_menu
send 9
expect_exit 0

next_server
start_game STIPPELVELD_MASTER=on
level_screen
text_at_is 17 33 "3. Meester" || fail "no line 3 with STIPPELVELD_MASTER=on"
send Escape
wait_for_menu
send 9
expect_exit 0

# Without it (or with it off) the level choice has its two lines, and 3 is no answer.
next_server
start_game STIPPELVELD_MASTER=off
level_screen
[[ "$(screen_text 17 5 71)" == "$(printf '%71s' '')" ]] || fail "line 3 without the option"
send 3
send 2
wait_for_text_at 2 30 "Niveau: Gevorderden"
send Escape
wait_for_menu
send 9
expect_exit 0
