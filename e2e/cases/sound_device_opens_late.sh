# A beep that waits on a sound device still opening (ALSA's file plugin writing to a pipe
# nobody reads yet) rings the terminal's bell once, and is not played late when the device
# opens at last: once the pipe is read and the device open, a second beep plays on the device,
# and only that one.
home="$E2E_WORK/home"
mkdir -p "$home"
mkfifo "$home/fifo"
cat >"$home/.asoundrc" <<CONF
pcm.!default { type file; slave.pcm "null"; file "$home/fifo"; format "raw" }
CONF
pane_output="$E2E_WORK/pane-output"
start_pane 80 25 "env -u SSH_CONNECTION -u SSH_TTY HOME='$home' '$STIP_BIN'; echo EXIT=\$? > '$E2E_WORK/exit'"
tm pipe-pane -t "$E2E_SESSION" "cat >> '$pane_output'"
wait_for_menu
bells() { [[ -f "$pane_output" ]] && tr -cd '\a' <"$pane_output" | wc -c || echo 0; }
rang_bell() { (($(bells) > 0)); }
# Samples the device played that are not silence (signed 16-bit, one channel).
sounding() { od -An -v -td2 -w2 "$home/played" | awk '$1 != 0' | wc -l; }
# One beep: 200 Hz for one clock tick, at the device's rate (the null device takes 44100 Hz).
beep_samples=2422
played_a_beep() { (($(sounding) >= beep_samples * 9 / 10)); }

# The device has opened once the game holds the pipe open for writing.
holds_pipe() {
  local pid
  pid=$(game_pid)
  [[ -n "$pid" ]] && find "/proc/$pid/fd" -lname "$home/fifo" 2>/dev/null | grep -q .
}

send x
wait_until "the bell for the beep the device holds" rang_bell
cat "$home/fifo" >"$home/played" &
reader=$!
wait_until "the device to open on the pipe" holds_pipe
send x
wait_until "the second beep on the device" played_a_beep
send 9
expect_exit 0
kill "$reader" 2>/dev/null
wait "$reader" 2>/dev/null
[[ $(bells) -eq 1 ]] || fail "the bell rang $(bells) times, not once"
(($(sounding) < beep_samples * 3 / 2)) || fail "the device played $(sounding) samples: the first beep came late"
