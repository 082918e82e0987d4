# A terminal that cannot put the cursor on a cell (TERM=dumb) is refused with the same
# message and status as an unknown terminal type, before anything is drawn.
for term in dumb no-such-terminal; do
  start_pane 80 25 "env TERM=$term '$STIP_BIN' 2>'$E2E_WORK/err-$term'; echo EXIT=\$? > '$E2E_WORK/exit'"
  expect_exit 1
  next_server
done
[[ $(wc -l <"$E2E_WORK/err-dumb") -eq 1 ]] || fail "TERM=dumb: stderr shows $(cat "$E2E_WORK/err-dumb")"
grep -q "^stippelveld: het terminaltype 'dumb' is onbekend of kan de cursor niet plaatsen\.$" \
  "$E2E_WORK/err-dumb" || fail "TERM=dumb: stderr shows $(cat "$E2E_WORK/err-dumb")"
# The first line only: a sanitizer build reports the curses library's own leak after it.
dumb=$(sed 's/dumb/X/' "$E2E_WORK/err-dumb")
unknown=$(head -n 1 "$E2E_WORK/err-no-such-terminal" | sed 's/no-such-terminal/X/')
[[ "$dumb" == "$unknown" ]] || fail "the messages differ: $dumb / $unknown"

# A terminal type is named in the message as text that cannot steer the terminal: the
# escape of a window title and a C1 control each show as '?'.
next_server
start_pane 80 25 "env TERM=\$'xterm\\e]2;pwned\\a\\xc2\\x9b' '$STIP_BIN' 2>'$E2E_WORK/err-odd'; echo EXIT=\$? > '$E2E_WORK/exit'"
expect_exit 1
[[ "$(head -n 1 "$E2E_WORK/err-odd")" == "stippelveld: het terminaltype 'xterm?]2;pwned??' is onbekend of kan de cursor niet plaatsen." ]] ||
  fail "an odd TERM: stderr shows $(head -n 1 "$E2E_WORK/err-odd" | od -c)"
