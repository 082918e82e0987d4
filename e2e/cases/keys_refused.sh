# Keys without a PC key (Shift or Ctrl with an arrow, Shift-Tab, Shift-Home, Alt with a
# letter, a character outside code page 437) are refused, never read as Escape: the match and
# the name editor go on. The keypad in application mode gives what it shows, whether or not
# the terminal's description names its keys.
for term in screen xterm-256color; do
  start_game "TERM=$term"
  begin_setup
  # The name editor takes the keypad's digits and ignores the rest without leaving the setup.
  wait_for_text "Speler 1: ............... COMPUTER? (J/N)"
  send n
  wait_for_text "Speler 1: Wat is Uw naam?"
  send C-Up S-Left BTab S-Home M-a KP7 KP5 KP0 KP- KP/
  send -l "€"
  wait_for_text "Speler 1: Wat is Uw naam? 750-/"
  send KPEnter
  setup_player 2 n
  wait_for_text_at 23 4 "(1) 750-/.....: Geef Uw keuze"
  # On a person's turn: none of these ends the match or draws a line.
  send C-Up S-Left BTab S-Home M-a KP5 KP+ KP8 KP.
  send -l "€"
  # KP Enter draws the selected line; the turn passes, so every key before it was taken.
  send KPEnter
  wait_for_text_at 23 4 "(2) Speler 2..: Geef Uw keuze"
  [[ "$(screen_text 5 8 4)" =~ ^(────|════)$ ]] || fail "$term: KP Enter drew no line"
  [[ "$(capture | sed -n '5,19p' | grep -o -E '────|│' | wc -l)" -le 1 ]] ||
    fail "$term: more than one line drawn"
  send Escape
  wait_for_menu
  # KP9 at the menu is the 9 it shows: the program ends.
  send KP9
  expect_exit 0
  next_server
done
