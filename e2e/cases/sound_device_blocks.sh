# A sound device that blocks on open (ALSA's file plugin writing to a pipe nobody reads)
# holds up nothing: the title screen comes, a refused key is answered, 9 ends the game.
home="$E2E_WORK/home"
mkdir -p "$home"
mkfifo "$home/fifo"
cat >"$home/.asoundrc" <<CONF
pcm.!default { type file; slave.pcm "null"; file "$home/fifo"; format "raw" }
CONF
start_game -u SSH_CONNECTION -u SSH_TTY "HOME='$home'"
wait_for_menu
send x
send 9
expect_exit 0
