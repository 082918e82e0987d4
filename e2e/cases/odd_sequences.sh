# Whatever the terminal sends, one key is one key: a control sequence of any length, an
# Escape before an unknown sequence (Alt with it), a byte that is no UTF-8. None acts as
# other keys, and the key after it counts.
hexes() { printf '%s' "$1" | od -An -tx1; }
# Sends the bytes of $1 in one write.
send_bytes() {
  # shellcheck disable=SC2046  # one argument per byte
  send -H $(hexes "$1")
}
forty_ones=$(printf '1%.0s' {1..40})
forty_nines=$(printf '9%.0s' {1..40})
for term in xterm-256color screen; do
  start_game "TERM=$term"
  wait_for_menu
  # At the menu: long sequences whose parameters would read as 1 (the setup) or 9 (the end);
  # then 2 shows that nothing else was read.
  send_bytes $'\e['"$forty_ones"'~'
  send_bytes $'\eO'"$forty_nines"'P'
  send 2
  wait_for_text_at 3 5 " INSTRUKTIES STIPPELVELD"
  send Escape
  wait_for_menu
  # A byte that starts no character, a character cut short: refused, and the 1 behind them
  # in the same write opens the setup.
  for bad in ff c3 'e2 96'; do
    # shellcheck disable=SC2086  # one argument per byte
    send -H $bad 31
    wait_until "$term: the setup, for the 1 after $bad" has_text "Speler 1: ............... COMPUTER? (J/N)"
    send Escape
    wait_for_menu
  done
  # In a match: Alt with an unknown sequence is no Escape; Enter then draws the line.
  begin_setup
  setup_player 1 n Ann
  setup_player 2 n Bob
  wait_for_text_at 23 4 "(1) Ann.......: Geef Uw keuze"
  send_bytes $'\e\eOa'
  send_bytes $'\e\e[a'
  send_bytes $'\e\e[97;5u'
  send_bytes $'\e\e[1;5A'
  send Enter
  wait_for_text_at 23 4 "(2) Bob.......: Geef Uw keuze"
  send Escape
  wait_for_menu
  send 9
  expect_exit 0
  next_server
done
