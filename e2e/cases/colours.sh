# The PC's colours whatever the terminal's theme: on a 256-colour terminal the fixed indices
# nearest the PC's RGB (the title's brown work area AA5500 is index 130, its red border
# AA0000 index 124, bright white 231); with STIPPELVELD_COLOURS=terminal the palette numbers
# as the theme has them; on a direct-colour terminal the exact RGB, read from the bytes the
# game writes.
work_area_row() { capture_attrs | sed -n 3p; }

start_game TERM=tmux-256color
wait_for_menu
work_area_row | grep -q $'║\e\\[48;5;130m  ' || fail "256 colours: work area not index 130"
capture_attrs | grep -q $'\e\\[[349][0-7]m' && fail "256 colours: a palette colour is used"
# The match's field: bright white dots (231) between grey (248) line slots.
send 1
setup_player 1 n Ann
setup_player 2 n Bob
wait_for_text "Geef Uw keuze"
capture_attrs | sed -n 5p | grep -q $'\e\\[38;5;231m+\e\\[38;5;248m    \e\\[38;5;231m+' ||
  fail "256 colours: dots not 231"
capture_attrs | grep -q $'\e\\[[349][0-7]m' && fail "256 colours: a palette colour is used"
send Escape
wait_for_menu
send 9
expect_exit 0
next_server

start_game TERM=tmux-256color STIPPELVELD_COLOURS=terminal
wait_for_menu
work_area_row | grep -q $'║\e\\[43m  ' || fail "terminal palette: work area not palette brown"
capture_attrs | head -n 1 | grep -q $'\e\\[97m\e\\[41m░' || fail "terminal palette: border not 15 on 1"
send 9
expect_exit 0
next_server

if infocmp xterm-direct >/dev/null 2>&1; then
  out="$E2E_WORK/direct.out"
  start_pane 80 25 "script -q -f -c 'env TERM=xterm-direct $STIP_BIN' '$out'; echo EXIT=\$? > '$E2E_WORK/exit'"
  wait_for_menu
  send 9
  expect_exit 0
  sgr() { grep -ac -- "$1" "$out"; }
  (($(sgr $'\e\\[48:2::170:85:0m') > 0)) || fail "direct colour: no brown AA5500 background"
  (($(sgr $'\e\\[38:2::255:255:255m') > 0)) || fail "direct colour: no bright white FFFFFF"
  (($(sgr $'\e\\[48:2::170:0:0m') > 0)) || fail "direct colour: no red AA0000 background"
  (($(sgr $'\e\\[38:2::0:0:15m') == 0)) || fail "direct colour: bright white sent as 00000F"
  (($(sgr $'\e\\[[34][0-7]m') == 0)) || fail "direct colour: a palette colour is used"
else
  skip_part "direct colour: no xterm-direct terminfo entry (package ncurses-term)"
fi
