# A terminal that stops reading (a stalled link, scroll lock) leaves the game blocked in a
# write; an ending signal still ends it promptly (within a second; the test allows a busy
# machine its timeout) and as that signal, with the terminal's modes put back, and once the
# terminal reads again it leaves the screen: the cursor shown, the keypad mode and the
# alternate screen left. The pty relay stops reading and makes the game draw until it is
# seen blocked in write().
ulimit -c 0
for name in TERM HUP INT QUIT; do
  cat >"$E2E_WORK/script" <<SCRIPT
expect spelen
stall
signal $name
end signal $name
modes-back
resume
expect \e[?25h
expect \e[?1l
expect \e[?1049l
SCRIPT
  "$E2E_HELPER" relay "$E2E_WORK/script" -- env TERM=xterm-256color "$STIP_BIN" ||
    fail "SIG$name with the output stalled"
done
