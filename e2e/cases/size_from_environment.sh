# Exported LINES and COLUMNS (too small or too large for the window) do not override the
# terminal's real size: the title screen shows at 80x25, every resize applies, and the shell
# gets back the whole window as its scroll region.
for size in "LINES=10 COLUMNS=40" "LINES=60 COLUMNS=200"; do
  start_shell
  run_game_in_shell "env $size"
  wait_for_menu
  text_at_is 2 1 "░░░╔══" || fail "$size: frame not at the top left"
  text_at_is 23 4 "╚══" || fail "$size: frame bottom not at row 23"
  tm resize-window -t "$E2E_SESSION" -x 100 -y 30
  wait_for_menu 17 41
  text_at_is 4 11 "░░░╔" || fail "$size: frame not centred at 100x30"
  tm resize-window -t "$E2E_SESSION" -x 60 -y 20
  wait_for_text "Het venster is te klein"
  tm resize-window -t "$E2E_SESSION" -x 80 -y 25
  wait_for_menu
  send 9
  expect_exit 0
  expect_shell_restored
  region=$(pane_format '#{scroll_region_upper} #{scroll_region_lower}')
  [[ $region == "0 24" ]] || fail "$size: scroll region left at rows $region"
  next_server
done
