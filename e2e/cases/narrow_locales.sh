# Under a Latin-1 locale the game writes Latin-1 and the terminal's line-drawing set, never
# UTF-8: on such a terminal bytes 0x80-0x9F are control codes. It walks the instruction
# pages, a setup with a typed é, the level choice and a match, and checks every byte it
# wrote. Asked for a Latin-1 locale that the system lacks, it writes ASCII only.
command -v localedef >/dev/null || fail "localedef is needed"
locales="$E2E_WORK/locales"
mkdir -p "$locales"
localedef -i de_DE -f ISO-8859-1 "$locales/de_DE.ISO-8859-1" >&2 ||
  fail "could not build the de_DE.ISO-8859-1 locale (package locales)"
cat >"$E2E_WORK/script" <<'SCRIPT'
expect spelen
send 2
expect zodat \xe9\xe9n veld
send \e[6~
expect pijltjestoetsen
send \e[6~
expect plezier
send \e
expect mogelijkheid
send 1
expect COMPUTER?
send n
expect naam?
send Ren\xe9\r
expect COMPUTER?
send j
expect spelniveau
send 2
expect keuze
send \e
expect mogelijkheid
send 9
end exit 0
SCRIPT
echo "save $E2E_WORK/output" >>"$E2E_WORK/script"
env -u LANG -u LC_CTYPE LOCPATH="$locales" LC_ALL=de_DE.ISO-8859-1 TERM=xterm-256color \
  "$E2E_HELPER" relay "$E2E_WORK/script" -- "$STIP_BIN" || fail "the game under Latin-1"

count() { LC_ALL=C grep -c -a -P "$1" "$E2E_WORK/output"; }
(($(count '[\x80-\x9f]') == 0)) || fail "bytes 0x80-0x9F written: $(count '[\x80-\x9f]') lines"
(($(count '[\xc2-\xf4][\x80-\xbf]') == 0)) || fail "UTF-8 written"
(($(count '\xe9') > 0)) || fail "é not written as Latin-1"
(($(count '\e\(0(\e\[[0-9;]*m)*[lqkxmjtuvwn]') > 0)) || fail "no line pieces from the terminal's line-drawing set"
# The game's own texts typed and drawn: the name with é in the score bar.
(($(count 'REN\xc9|Ren\xe9') > 0)) || fail "the typed name with é not shown"

cat >"$E2E_WORK/script" <<'SCRIPT'
expect spelen
send 2
expect zodat een veld
send \e[6~
expect pijltjestoetsen
send \e
expect mogelijkheid
send 9
end exit 0
SCRIPT
echo "save $E2E_WORK/output" >>"$E2E_WORK/script"
env -u LANG -u LC_CTYPE -u LOCPATH LC_ALL=de_DE.ISO-8859-1 TERM=xterm-256color \
  "$E2E_HELPER" relay "$E2E_WORK/script" -- "$STIP_BIN" || fail "the game under a missing locale"
(($(count '[\x80-\xff]') == 0)) || fail "missing Latin-1 locale: bytes above 127 written"
(($(count '\e\(0(\e\[[0-9;]*m)*[lqkxmjtuvwn]') > 0)) || fail "missing Latin-1 locale: no line pieces"
