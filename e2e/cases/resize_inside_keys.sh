# A resize that comes between the bytes of a key (a SIGWINCH that keeps the size, or a real
# change of size) neither ends, splits nor changes the key: ESC, resize, [B is Down, and the
# screen is painted again meanwhile. The keys of a whole match between two people, split at
# random points with resizes there, end on the same screen as the same keys unsplit.
#
# Each resize waits until the program has read the bytes before it (its read count in
# /proc) and sits in poll(), so that it really comes between them; then until it has taken
# the resize (it reads the signal's wake-up byte) and waits again.
hexes() { printf "%s" "$1" | od -An -v -tx1; }
send_bytes() {
  [[ -z "$1" ]] && return
  # shellcheck disable=SC2046  # one argument per byte
  send -H $(hexes "$1")
  sent=$((sent + $(printf "%s" "$1" | wc -c)))
}
start_counting() {
  pid=$(game_pid)
  [[ -n "$pid" ]] || fail "no game process"
  base=$(read_count "$pid")
  sent=0
}
# A resize now, once everything sent so far has been read: SIGWINCH alone, or (with an
# argument COLSxROWS) tmux's own change of size.
resize_between() {
  wait_until "the game to read $sent bytes" waits_having_read "$pid" $((base + sent))
  local before
  before=$(read_count "$pid")
  if [[ -n "${1:-}" ]]; then
    tm resize-window -t "$E2E_SESSION" -x "${1%x*}" -y "${1#*x}"
  else
    kill -WINCH "$pid"
  fi
  wait_until "the game to take the resize" waits_having_read "$pid" $((before + 1))
  base=$((base + $(read_count "$pid") - before))
}
# Pieces of input: a word RESIZE (or RESIZE:COLSxROWS) is a resize between the pieces.
play() {
  local piece
  for piece in "$@"; do
    case $piece in
      RESIZE) resize_between ;;
      RESIZE:*) resize_between "${piece#RESIZE:}" ;;
      *) send_bytes "$piece" ;;
    esac
  done
}

up=$'\e[A' down=$'\e[B' right=$'\e[C' left=$'\e[D'

# At the title: F8 (ESC [19~) split around a resize is refused as one key; its 1 and 9 do
# not open the setup or end the program, and 2 then opens the instructions.
start_game TERM=tmux-256color ESCDELAY=2000 STIPPELVELD_SOUND=off
wait_for_menu
start_counting
play $'\e[' RESIZE '19~' 2
wait_for_text_at 3 5 " INSTRUKTIES STIPPELVELD"
send Escape
wait_for_menu

# In the name field after "Ann": Left, Del and é, each split around a resize (a real
# change of size for the é), give "Ané"; then on the board ESC, resize, [B is Down (not
# Escape, which would leave the match): Enter then draws the left side of the first box.
play 1
wait_for_text "Speler 1: ............... COMPUTER? (J/N)"
play n
wait_for_text "Speler 1: Wat is Uw naam?"
play Ann $'\e[' RESIZE D $'\e[' RESIZE '3~' $'\xc3' RESIZE:82x26 $'\xa9' RESIZE:80x25 $'\r'
wait_for_text "Speler 2: ............... COMPUTER? (J/N)"
play n
wait_for_text "Speler 2: Wat is Uw naam?"
play $'\r'
wait_for_text_at 23 4 "(1) Ané.......: Geef Uw keuze"
play $'\e' RESIZE '[B' $'\r'
wait_for_text_at 23 4 "(2) Speler 2..: Geef Uw keuze"
[[ "$(screen_text 6 7 1)" =~ [│║] ]] || fail "Down did not select the left side of the box"
send Escape
wait_for_menu
send 9
expect_exit 0
next_server

# A whole match of two people: every line drawn, in a zig-zag over the field's bands.
keys=("$left" $'\r')
sweep() {  # sweep KEY: 26 steps, a line drawn after each
  local i
  for ((i = 0; i < 26; i++)); do keys+=("$1" $'\r'); done
}
sweep "$right"
keys+=("$down" $'\r')
sweep "$left"
for band in 2 4; do
  keys+=("$down" "$left" $'\r')
  sweep "$right"
  keys+=("$down" $'\r')
  sweep "$left"
done
keys+=("$down" "$left" $'\r')
sweep "$right"
keys+=("$left" "$left" "$down" $'\r')
for ((i = 0; i < 12; i++)); do keys+=("$left" $'\r'); done
# Half the arrows in the keypad's application form.
RANDOM=31
for i in "${!keys[@]}"; do
  [[ ${keys[i]} == $'\e['? ]] && ((RANDOM % 2)) && keys[i]=$'\eO'${keys[i]:2}
done
stream=$(printf '%s' "${keys[@]}")

play_match() {  # play_match SPLIT: the whole stream, with resizes inside it where SPLIT
  start_game TERM=tmux-256color ESCDELAY=2000 STIPPELVELD_SOUND=off
  begin_setup
  setup_player 1 n
  setup_player 2 n
  wait_for_text_at 23 4 "(1) Speler 1..: Geef Uw keuze"
  start_counting
  if [[ $1 == split ]]; then
    # Resizes at some 25 random places of the stream (5% of its keys), most inside a key.
    local at=0 next pieces=() n=0
    while ((at < ${#stream})); do
      next=$((at + 1 + RANDOM % 100))
      ((next > ${#stream})) && next=${#stream}
      pieces+=("${stream:at:next-at}")
      at=$next
      if ((at < ${#stream})); then
        n=$((n + 1))
        if ((n % 4 == 0)); then pieces+=("RESIZE:$((80 + n % 3))x25"); else pieces+=(RESIZE); fi
      fi
    done
    pieces+=(RESIZE:80x25)
    play "${pieces[@]}"
    echo "split: $n resizes between pieces of the stream of ${#keys[@]} keys"
  else
    # Whole keys in pieces of 60 keys, each read before the next is sent.
    local i chunk
    for ((i = 0; i < ${#keys[@]}; i += 60)); do
      chunk=$(printf '%s' "${keys[@]:i:60}")
      play "$chunk"
      wait_until "the game to read $sent bytes" waits_having_read "$pid" $((base + sent))
    done
  fi
  wait_for_text "(Druk op ESCAPE)"
  wait_until "the stream to be read" waits_having_read "$pid" $((base + sent))
  # The text: the colours tmux keeps for blank cells depend on what was painted before (a
  # blank that changed only its foreground is not drawn again), and a repaint changes them.
  if [[ $1 == split ]]; then
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until [[ "$(capture)" == "$(cat "$E2E_WORK/end-whole")" ]]; do
      if ((SECONDS >= deadline)); then
        diff "$E2E_WORK/end-whole" <(capture) >&2
        fail "the keys split with resizes end elsewhere than the same keys unsplit"
      fi
      sleep 0.05
    done
  fi
  capture >"$E2E_WORK/end-$1"
  grep -q "Geef Uw keuze" "$E2E_WORK/end-$1" && fail "the match did not end ($1)"
  send Escape
  wait_for_menu
  send 9
  expect_exit 0
  next_server
}
play_match whole
play_match split
