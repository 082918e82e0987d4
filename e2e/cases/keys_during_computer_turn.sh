# Keys typed ahead of the computer's turn are all lost: 70 letters and 30 Downs typed with
# the level choice wait when the computer begins, and the person's turn then starts with the
# cursor on the computer's line and the keys gone.
start_game
begin_setup
setup_player 1 j
setup_player 2 n
wait_for_text_at 20 31 "Kies het spelniveau"
keys=(1)
for ((i = 0; i < 70; i++)); do keys+=(x); done
for ((i = 0; i < 30; i++)); do keys+=(Down); done
send "${keys[@]}"
wait_for_text_at 23 4 "(2) Speler 2..: Geef Uw keuze"

# Where a glyph of the given kind stands on the field (rows 5-19): "row col", or nothing.
glyph_at() {
  capture | sed -n '5,19p' | awk -v pat="$1" '
    { i = index($0, pat); if (i > 0) { print NR + 4, i; exit } }'
}
highlight() { where=$(glyph_at "════"); [[ -z $where ]] && where=$(glyph_at "║"); [[ -n $where ]]; }
drawn() { where=$(glyph_at "────"); [[ -z $where ]] && where=$(glyph_at "│"); [[ -n $where ]]; }
wait_until "the blinking cursor" highlight
cursor=$where
wait_until "the computer's line in its true state" drawn
[[ "$cursor" == "$where" ]] || fail "the cursor stands at $cursor, the computer's line at $where"
text_at_is 23 4 "(2) Speler 2..: Geef Uw keuze" || fail "the turn changed"
send Escape
wait_for_menu
send 9
expect_exit 0
