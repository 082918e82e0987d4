# Idling at the menu costs next to nothing: well under 5% of a core over three seconds.
start_game
wait_for_menu
pid=$(game_pid)
[[ -n "$pid" ]] || fail "no game process found"
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
before=$(ticks "$pid")
t0=$(date +%s.%N)
sleep 3
after=$(ticks "$pid")
t1=$(date +%s.%N)
hz=$(getconf CLK_TCK)
share=$(awk -v a="$after" -v b="$before" -v hz="$hz" -v t0="$t0" -v t1="$t1" \
  'BEGIN { printf "%.2f", 100 * (a - b) / hz / (t1 - t0) }')
echo "idle at the menu: ${share}% of a core"
awk -v s="$share" 'BEGIN { exit !(s < 5) }' || fail "idle costs ${share}% of a core"
send 9
expect_exit 0
