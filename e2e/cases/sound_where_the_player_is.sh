# The refusal beep sounds where the player is: on this machine's sound card (the test card
# alsa-rtcap), on the terminal's bell over ssh, where the card is never opened, and on the
# bell where no card opens. The bell is the BEL byte in what the game writes to the pane.
plugin="$(dirname "$STIP_BIN")/alsa-rtcap/libasound_module_pcm_rtcap.so"
home="$E2E_WORK/home"
mkdir -p "$home"

pane_output="$E2E_WORK/pane-output"
# Starts the game with the given environment and records what it writes to the pane.
start_recorded_game() {
  rm -f "$pane_output" "$home/device.log"
  start_game "$@"
  tm pipe-pane -t "$E2E_SESSION" "cat >> '$pane_output'"
  wait_for_menu
}
rang_bell() { [[ -f "$pane_output" ]] && grep -q $'\a' "$pane_output"; }
card_played() { [[ -f "$home/device.log" ]] && grep -q '^DATA' "$home/device.log"; }
# Ends the game with 9 and waits until tmux has passed on all it wrote.
quit_game() {
  send 9
  expect_exit 0
  next_server
}

if [[ -f "$plugin" ]]; then
  cat >"$home/.asoundrc" <<CONF
pcm_type.rtcap { lib "$plugin" }
pcm.!default { type rtcap; file "$home/samples.raw"; log "$home/device.log" }
CONF
  # Here: the card plays the beep, the bell stays silent.
  start_recorded_game -u SSH_CONNECTION -u SSH_TTY "HOME='$home'"
  send x
  wait_until "the beep on the sound card" card_played
  quit_game
  ! rang_bell || fail "the bell rang although the card played"

  # Over ssh: the bell rings for the beep and the card is never opened.
  start_recorded_game -u SSH_TTY "HOME='$home'" "SSH_CONNECTION='10.0.0.2 52144 10.0.0.1 22'"
  send x
  wait_until "the bell for the beep over ssh" rang_bell
  quit_game
  [[ ! -e "$home/device.log" ]] || fail "the sound card was opened over ssh"
else
  echo "note: no test sound card at $plugin; its cases are left out"
fi

# No sound card at all: the beep falls back to the bell.
cat >"$home/.asoundrc" <<CONF
pcm.!default { type hw; card 63 }
CONF
start_recorded_game -u SSH_CONNECTION -u SSH_TTY "HOME='$home'"
send x
wait_until "the bell for the beep without a card" rang_bell
quit_game
