# A named person against the computer at level 2: the board shows both names and the level,
# every computer move says "Dit is mijn keuze !!!" and adds exactly one line, and a box left
# with three sides is taken by the computer, which then moves again.
start_game
begin_setup
setup_player 1 n Piet
setup_player 2 j
wait_for_text_at 20 31 "Kies het spelniveau"
text_at_is 15 33 "1. Beginners" || fail "level choice 1"
text_at_is 16 33 "2. Gevorderden" || fail "level choice 2"
send 2
wait_for_text_at 2 30 "Niveau: Gevorderden"
wait_for_text_at 23 4 "(1) Piet......: Geef Uw keuze"
text_at_is 23 46 "Piet.....:  0" || fail "the person's name in the score bar"
text_at_is 23 64 "COMPUTER.:  0" || fail "the computer's name in the score bar"

# Drawn lines on the field: horizontal slots as four line cells, vertical slots as one.
count_lines() {
  capture | sed -n '5,19p' | grep -o -E '────|════|│|║' | wc -l
}
# The lines recorded so far (the screen cannot tell an empty slot under the blinking cursor
# from a drawn one; once the computer has moved, the cursor stands on a drawn line).
known_lines() { wc -l < "$E2E_WORK/drawn"; }
# Whether the line slot (r, c) of the field holds a line (or the cursor's highlight).
slot_drawn() {
  local r=$1 c=$2
  if ((r % 2 == 0)); then
    [[ "$(screen_text $((r + 3)) $(((5 * c + 1) / 2)) 4)" =~ ^(────|════)$ ]]
  else
    [[ "$(screen_text $((r + 3)) $((5 * c / 2 + 2)) 1)" =~ ^[│║]$ ]]
  fi
}
# The slot of the one line that is on the screen now but not in the saved field.
new_line_slot() {
  local r c
  for ((r = 2; r <= 16; r++)); do
    if ((r % 2 == 0)); then
      for ((c = 3; c <= 27; c += 2)); do
        slot_drawn $r $c && ! grep -qx "$r $c" "$E2E_WORK/drawn" && echo "$r $c"
      done
    else
      for ((c = 2; c <= 28; c += 2)); do
        slot_drawn $r $c && ! grep -qx "$r $c" "$E2E_WORK/drawn" && echo "$r $c"
      done
    fi
  done
}

# Where the cursor is (board row and column), and the field's lines as far as we know them.
cur_r=2 cur_c=3
: > "$E2E_WORK/drawn"

# The cursor's step rules, to walk to a slot the way the keys move it.
step() {
  local key=$1 r=$cur_r c=$cur_c
  case $key in
    Up) if ((c == 28)); then r=$((r - 2)); else r=$((r - 1)); ((r % 2 == 0)) && c=$((c + 1)) || c=$((c - 1)); fi ;;
    Down) if ((c == 28)); then r=$((r + 2)); else r=$((r + 1)); ((r % 2 == 0)) && c=$((c + 1)) || c=$((c - 1)); fi ;;
    Left) if ((r == 16)); then c=$((c - 2)); else c=$((c - 1)); ((c % 2 == 0)) && r=$((r + 1)) || r=$((r - 1)); fi ;;
    Right) if ((r == 16)); then c=$((c + 2)); else c=$((c + 1)); ((c % 2 == 0)) && r=$((r + 1)) || r=$((r - 1)); fi ;;
  esac
  cur_r=$r cur_c=$c
}
walk_to() {
  local tr=$1 tc=$2 key keys=()
  while :; do
    key=""
    if ((cur_r % 2 == 0)); then
      if ((tc < cur_c - 1)); then ((cur_r == 16)) && key=Up || key=Left
      elif ((tc > cur_c)); then ((cur_r == 16)) && key=Up || key=Right; fi
    else
      if ((tc < cur_c)); then key=Left; elif ((tc > cur_c + 1)); then key=Right; fi
    fi
    if [[ -z $key ]]; then
      if ((tr > cur_r)); then key=Down; elif ((tr < cur_r)); then key=Up; else break; fi
    fi
    step $key
    keys+=("$key")
  done
  ((${#keys[@]} == 0)) || send "${keys[@]}"
}

# The person draws (r, c); then the computer answers with exactly one line.
person_then_computer() {
  local before after
  walk_to "$1" "$2"
  send Enter
  echo "$1 $2" >> "$E2E_WORK/drawn"
  wait_for_text_at 23 4 "(2) COMPUTER..: "
  wait_for_text_at 23 20 "Dit is mijn keuze !!!"
}
await_person() {
  wait_for_text_at 23 4 "(1) Piet......: Geef Uw keuze"
}
record_computer_lines() {
  local slot
  while read -r slot; do
    [[ -n $slot ]] || continue
    echo "$slot" >> "$E2E_WORK/drawn"
    read -r cur_r cur_c <<< "$slot"
  done < <(new_line_slot)
}

# Box (3, 3): its sides are (2, 3), (3, 2), (4, 3) and (3, 4). The person draws sides that
# are still free until two are drawn; the computer (advanced) never draws a third side.
sides=("2 3" "3 2" "4 3" "3 4")
free_sides() {
  free=()
  for s in "${sides[@]}"; do grep -qx "$s" "$E2E_WORK/drawn" || free+=("$s"); done
}
moves=0
free_sides
while ((${#free[@]} > 2)); do
  lines_before=$(known_lines)
  person_then_computer ${free[0]}
  await_person
  record_computer_lines
  moves=$((moves + 1))
  [[ $(count_lines) -eq $((lines_before + 2)) ]] ||
    fail "expected the person's line and exactly one computer line, got $lines_before -> $(count_lines)"
  ((moves < 5)) || fail "the box never got two sides"
  free_sides
done
((${#free[@]} == 2)) || fail "the computer gave the box a third side"

# The person draws the third side; the computer takes the box with the fourth and, since
# it closed a box, moves once more.
lines_before=$(known_lines)
person_then_computer ${free[0]}
wait_for_text_at 6 9 " 2 "
wait_for_text_at 23 75 " 1"
await_person
lines_after=$(count_lines)
((lines_after == lines_before + 3)) ||
  fail "the person's line, the box line and one more computer line: $lines_before -> $lines_after"

send Escape
wait_for_menu
send 9
expect_exit 0
