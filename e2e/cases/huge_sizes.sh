# A terminal of any size: the game draws its 80x25 screen centred in it, and what it keeps
# of the terminal stays small whatever the size (curses is told no more than a bound). Each
# resize redraws the title screen; at the end the game quits as usual.
cat >"$E2E_WORK/script" <<'SCRIPT'
expect spelen
resize 32768 80
expect spelen
resize 80 32768
expect spelen
resize 3000 3000
expect spelen
resize 25 80
expect spelen
memory-below 100
send 9
end exit 0
modes-back
SCRIPT
"$E2E_HELPER" relay "$E2E_WORK/script" -- env TERM=xterm-256color "$STIP_BIN" ||
  fail "huge sizes"
