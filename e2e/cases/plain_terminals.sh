# With no locale set (LANG=C, a UTF-8 terminal taken), on a terminal without colours, with
# 8 colours, or with NO_COLOR set, the title screen still shows its box lines and shading.
check_title() {
  wait_for_menu
  text_at_is 2 1 "░░░╔══" || fail "$1: frame corner not drawn as a box line"
  text_at_is 23 4 "╚" || fail "$1: frame corner not drawn as a box line"
}
for setting in "-u LC_ALL -u LC_CTYPE LANG=C" "TERM=vt100" "TERM=xterm" "NO_COLOR=1"; do
  start_game "$setting"
  check_title "$setting"
  case $setting in
    TERM=vt100 | NO_COLOR=1)
      capture_attrs | grep -q $'\e\\[[0-9;]*[34][0-9]m' && fail "$setting: colours shown"
      # The monochrome screen: the frame border bright (bold) white on black.
      capture_attrs | head -n 1 | grep -q $'\e\\[1m░' || fail "$setting: border not bold"
      ;;
    TERM=xterm)
      # Eight colours: bright white is white and bold.
      capture_attrs | head -n 1 | grep -q $'\e\\[1m\e\\[37m\e\\[41m░' ||
        fail "$setting: border not bold white on red"
      ;;
  esac
  send 9
  expect_exit 0
  next_server
done
