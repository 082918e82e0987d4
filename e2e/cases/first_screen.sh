# The first screen sends no frame that the next one overwrites: on every kind of terminal
# the screen is cleared once and the cursor hidden once before the title, and no row is
# begun twice (a blank frame before the title, on terminals that do not erase in the current
# colour, would begin every row twice).
cat >"$E2E_WORK/script" <<STEPS
expect mogelijkheid
save $E2E_WORK/first
send 9
end exit 0
STEPS
count() { grep -o -a -E -- "$1" "$E2E_WORK/first" | wc -l; }
for term in xterm-256color screen tmux-256color linux; do
  env TERM="$term" STIPPELVELD_SOUND=off "$E2E_HELPER" relay "$E2E_WORK/script" -- "$STIP_BIN" \
    >/dev/null || fail "$term: the relay failed"
  (($(count $'\e\\[H\e\\[2?J') == 1)) || fail "$term: $(count $'\e\\[H\e\\[2?J') clears before the title"
  (($(count $'\e\\[\\?25l') == 1)) || fail "$term: the cursor hidden $(count $'\e\\[\\?25l') times"
  (($(count $'\e\\[2;1H') <= 1)) || fail "$term: row 2 begun $(count $'\e\\[2;1H') times"
done
