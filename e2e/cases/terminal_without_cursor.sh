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
