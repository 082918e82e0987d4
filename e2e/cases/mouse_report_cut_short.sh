# A mouse report cut short (a slow link, a paste, a stray Escape) ends as one refused key
# within the Escape delay: a match between two computers goes on behind it, a key typed after
# it counts, and Ctrl-C right behind it ends the program. SGR reports on xterm-256color, X10
# ones on screen. The pauses between the bytes are the test's input, not waits for the screen.
hexes() { printf '%s' "$1" | od -An -tx1; }
# Sends the bytes of $1 in one write.
send_bytes() {
  # shellcheck disable=SC2046  # one argument per byte
  send -H $(hexes "$1")
}
computers_match() {
  begin_setup
  setup_player 1 j
  setup_player 2 j
  wait_for_text_at 20 31 "Kies het spelniveau"
  send 1
  wait_for_text "Dit is mijn keuze"
}
screen_changed() { [[ "$(capture)" != "$shown" ]]; }
# Waits until the screen has changed twice over: the program runs on.
expect_running() {
  shown=$(capture)
  wait_until "$1 (the screen changing)" screen_changed
  shown=$(capture)
  wait_until "$1 (the screen changing again)" screen_changed
}
# What the pane was sent, for the bells in it.
pane_output="$E2E_WORK/pane-output"
bells() { [[ -f "$pane_output" ]] && tr -cd '\a' <"$pane_output" | wc -c || echo 0; }
rang_since() { (($(bells) > $1)); }
for term in xterm-256color screen; do
  cut=$'\e[<'
  [[ $term == screen ]] && cut=$'\e[M'
  start_game "TERM=$term" STIPPELVELD_SOUND=bell
  tm pipe-pane -t "$E2E_SESSION" "cat >> '$pane_output'"
  computers_match
  send_bytes "$cut"
  expect_running "$term: the match going on behind a cut report"
  # Escape, once the delay has passed, leaves the match.
  sleep 0.3
  send Escape
  wait_for_menu
  # At the menu: 2 after a cut report opens the instructions. The 2 is sent once the menu
  # has refused the report (its beep rings the bell), or it would be read as the report's rest.
  rung=$(bells)
  send_bytes "$cut"
  wait_until "$term: the bell for the cut report at the menu" rang_since "$rung"
  send 2
  wait_for_text_at 3 5 " INSTRUKTIES STIPPELVELD"
  send Escape
  wait_for_menu
  # A person's turn: Enter after a cut report draws the selected line.
  begin_setup
  setup_player 1 n Ann
  setup_player 2 n Bob
  wait_for_text_at 23 4 "(1) Ann.......: Geef Uw keuze"
  send_bytes "${cut}1;2"
  sleep 0.3
  send Enter
  wait_for_text_at 23 4 "(2) Bob.......: Geef Uw keuze"
  send Escape
  wait_for_menu
  # Ctrl-C right behind a cut report ends the program at once, in a running match.
  computers_match
  send_bytes "$cut"
  send C-c
  expect_exit 130
  next_server
  rm -f "$pane_output"
done
