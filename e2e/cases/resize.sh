# Too small a terminal shows the size notice, and keys typed meanwhile act on nothing; at
# 80x24 rows 1-24 are shown, a larger one shows the screen centred; back at 80x25 the screen
# is exactly as before.
start_game
wait_for_menu
capture_attrs >"$E2E_WORK/title"

tm resize-window -t "$E2E_SESSION" -x 60 -y 20
wait_for_text "Het venster is te klein: maak het minstens 80 x 24 tekens"
wait_for_text "^ *groot\.$"
capture | grep -q "░" && fail "the screen still shows beside the notice"
# A key typed while the notice shows is refused: 2 opens no instructions behind it.
pid=$(game_pid)
read_before=$(read_count "$pid")
send 2
wait_until "the game to read the key" waits_having_read "$pid" $((read_before + 1))

tm resize-window -t "$E2E_SESSION" -x 80 -y 24
wait_for_menu
text_at_is 1 1 "░░░░" || fail "row 1 not at the top"
text_at_is 23 4 "╚══" || fail "row 23 not shown"
text_at_is 24 1 "░░░░" || fail "row 24 not shown"

tm resize-window -t "$E2E_SESSION" -x 100 -y 30
wait_for_menu 17 41
text_at_is 4 11 "░░░╔" || fail "frame not centred"

tm resize-window -t "$E2E_SESSION" -x 80 -y 25
wait_for_screen "$E2E_WORK/title"
send 9
expect_exit 0
