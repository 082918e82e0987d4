# A control sequence whose rest comes in a later read, within the Escape delay of its last
# byte, is one key, refused when unknown: none of its bytes act as keys of their own. The
# same for the 8-bit CSI, raw or in UTF-8. The pauses between the pieces are the test's input,
# not waits for the screen.
hexes() { printf '%s' "$1" | od -An -tx1; }
send_bytes() {
  # shellcheck disable=SC2046  # one argument per byte
  send -H $(hexes "$1")
}
# At the title, `first`, a pause of `pause` seconds, then `rest`; 2 then shows that the
# program read none of the sequence's digits (9 would end it, 1 open the setup).
expect_one_key() {
  local what=$1 first=$2 pause=$3 rest=$4
  send_bytes "$first"
  sleep "$pause"
  send_bytes "$rest"
  send 2
  wait_for_text_at 3 5 " INSTRUKTIES STIPPELVELD"
  exit_file_exists && fail "$what: the program ended"
  send Escape
  wait_for_menu
}
# The delays are long beside the pauses, so that a busy machine, which can hold a piece back
# by a tenth of a second, never splits a sequence that was meant to be whole; the reader's
# tests cover the default delay with the time given.
for run in "ESCDELAY=1000 0.03" "ESCDELAY=1500 0.4"; do
  read -r delay pause <<<"$run"
  start_game TERM=xterm-256color "$delay"
  wait_for_menu
  # Ctrl-1 under modifyOtherKeys, and an unknown editing key, each in two reads.
  expect_one_key "$delay: ESC [27;5;4 + 9~" $'\e[27;5;4' "$pause" '9~'
  expect_one_key "$delay: ESC [99 + 9~" $'\e[99' "$pause" '9~'
  expect_one_key "$delay: ESC [1 + 1~" $'\e[1' "$pause" '1~'
  # The 8-bit CSI: raw, and in UTF-8 with the sequence split after its first byte.
  expect_one_key "$delay: raw CSI 99~" $'\x9b99~' 0 ''
  expect_one_key "$delay: CSI 9~ in UTF-8, split" $'\xc2' "$pause" $'\x9b9~'
  send 9
  expect_exit 0
  next_server
done
