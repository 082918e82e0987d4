# --help and --version, and a missing terminal, need no screen.
out=$("$STIP_BIN" --help 2>/dev/null) || fail "--help did not exit 0"
[[ "$out" == Gebruik:* ]] || fail "--help shows: $out"
[[ "$out" == *--colours=pc\|terminal* && "$out" == *STIPPELVELD_SOUND* ]] ||
  fail "--help lacks the options: $out"
out=$("$STIP_BIN" --version 2>/dev/null) || fail "--version did not exit 0"
[[ "$out" =~ ^stippelveld\ [0-9]+\.[0-9]+ ]] || fail "--version shows: $out"

# A text that cannot be written is an error, not a success.
for option in --help --version; do
  "$STIP_BIN" "$option" >/dev/full 2>"$E2E_WORK/err"
  status=$?
  [[ $status -eq 1 ]] || fail "$option to a full disk gave status $status"
  grep -q "^stippelveld: schrijven mislukt: " "$E2E_WORK/err" ||
    fail "$option to a full disk reported: $(cat "$E2E_WORK/err")"
done

"$STIP_BIN" --wrong >"$E2E_WORK/out" 2>"$E2E_WORK/err"
status=$?
[[ $status -eq 2 ]] || fail "a wrong argument gave status $status"
[[ ! -s "$E2E_WORK/out" ]] || fail "a wrong argument printed on stdout"
grep -q "^Gebruik:" "$E2E_WORK/err" || fail "no usage on stderr for a wrong argument"

"$STIP_BIN" </dev/null >"$E2E_WORK/out" 2>"$E2E_WORK/err"
status=$?
[[ $status -eq 1 ]] || fail "without a terminal the status was $status"
[[ $(wc -l <"$E2E_WORK/err") -eq 1 ]] || fail "without a terminal stderr shows: $(cat "$E2E_WORK/err")"
[[ ! -s "$E2E_WORK/out" ]] || fail "without a terminal something went to stdout"
