# The refusal beep sounds where the player is: on this machine's sound card (the test card
# alsa-rtcap), on the terminal's bell over ssh, where the card is never opened, and on the
# bell where no card opens; --sound and STIPPELVELD_SOUND choose otherwise. The bell is the
# BEL byte in what the game writes to the pane.
plugin="$(dirname "$STIP_BIN")/alsa-rtcap/libasound_module_pcm_rtcap.so"
home="$E2E_WORK/home"
mkdir -p "$home"

pane_output="$E2E_WORK/pane-output"
# start_recorded_game [VAR=value ...] [-- argument ...]: starts the game with that
# environment and those arguments, records what it writes to the pane, waits for the menu.
start_recorded_game() {
  local env=() args=()
  while (($#)) && [[ $1 != -- ]]; do env+=("$1"); shift; done
  (($#)) && shift
  args=("$@")
  rm -f "$pane_output" "$home/device.log"
  start_pane 80 25 "env -u SSH_CONNECTION -u SSH_TTY HOME='$home' ${env[*]} '$STIP_BIN' ${args[*]}; echo EXIT=\$? > '$E2E_WORK/exit'"
  tm pipe-pane -t "$E2E_SESSION" "cat >> '$pane_output'"
  wait_for_menu
}
bells() { [[ -f "$pane_output" ]] && tr -cd '\a' <"$pane_output" | wc -c || echo 0; }
rang_bell() { (($(bells) > 0)); }
card_played() { [[ -f "$home/device.log" ]] && grep -q '^DATA' "$home/device.log"; }
card_opened() { [[ -e "$home/device.log" ]]; }
# Ends the game with 9 and waits until tmux has passed on all it wrote.
quit_game() {
  send 9
  expect_exit 0
  next_server
}
ssh="SSH_CONNECTION='10.0.0.2 52144 10.0.0.1 22'"

if [[ -f "$plugin" ]]; then
  cat >"$home/.asoundrc" <<CONF
pcm_type.rtcap { lib "$plugin" }
pcm.!default { type rtcap; file "$home/samples.raw"; log "$home/device.log" }
CONF
  # Here: the card plays the beep, the bell stays silent.
  start_recorded_game
  send x
  wait_until "the beep on the sound card" card_played
  quit_game
  ! rang_bell || fail "the bell rang although the card played"

  # Over ssh: the card is never opened; the bell rings for the beep alone, not for the
  # click of a cursor step nor for the three tones of a placed line.
  start_recorded_game "$ssh"
  begin_setup
  setup_player 1 n
  setup_player 2 n
  wait_for_text_at 23 4 "(1) Speler 1..: Geef Uw keuze"
  send Right Enter
  wait_for_text_at 23 4 "(2) Speler 2..: Geef Uw keuze"
  send x
  wait_until "the bell for the beep over ssh" rang_bell
  send Escape
  wait_for_menu
  quit_game
  [[ $(bells) -eq 1 ]] || fail "the bell rang $(bells) times, for more than the beep"
  ! card_opened || fail "the sound card was opened over ssh"

  # --sound=speaker: the card over ssh too, and no bell.
  start_recorded_game "$ssh" -- --sound=speaker
  send x
  wait_until "the beep on the sound card with --sound=speaker" card_played
  quit_game
  ! rang_bell || fail "the bell rang with --sound=speaker"

  # --sound=bell: the bell here, the card never opened.
  start_recorded_game -- --sound=bell
  send x
  wait_until "the bell with --sound=bell" rang_bell
  quit_game
  ! card_opened || fail "the sound card was opened with --sound=bell"

  # STIPPELVELD_SOUND=off: neither.
  start_recorded_game STIPPELVELD_SOUND=off
  send x
  quit_game
  ! rang_bell || fail "the bell rang with STIPPELVELD_SOUND=off"
  ! card_opened || fail "the sound card was opened with STIPPELVELD_SOUND=off"
else
  echo "note: no test sound card at $plugin; its cases are left out"
fi

# No sound card at all: the beep falls back to the bell.
cat >"$home/.asoundrc" <<CONF
pcm.!default { type hw; card 63 }
CONF
start_recorded_game
send x
wait_until "the bell for the beep without a card" rang_bell
quit_game
