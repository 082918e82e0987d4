# Helpers for the end-to-end scenarios: each scenario runs the game in a tmux server of its
# own, sends keys, and waits for screens by polling the pane, never by fixed sleeps.
# Sourced by run.sh; a scenario uses STIP_BIN (the program) and the functions below.

E2E_TIMEOUT=${E2E_TIMEOUT:-10}  # seconds to wait for a screen or an exit
E2E_SERVER_BASE="stip-e2e-$$-${RANDOM}"
E2E_SERVERS=0
E2E_SERVER="$E2E_SERVER_BASE-0"
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/stip-e2e.XXXXXX")
E2E_SESSION=main

e2e_cleanup() {
  local n
  for ((n = 0; n <= E2E_SERVERS; n++)); do
    tmux -L "$E2E_SERVER_BASE-$n" kill-server 2>/dev/null
  done
  rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

tm() { tmux -L "$E2E_SERVER" -f /dev/null "$@"; }

source "$(dirname "${BASH_SOURCE[0]}")/../tests/support/ci.sh"

# Ends the scenario as failed, with the message and the pane as it looks now.
fail() {
  echo "FAIL: $*" >&2
  if tm has-session -t "$E2E_SESSION" 2>/dev/null; then
    echo "--- screen ---" >&2
    tm capture-pane -p -t "$E2E_SESSION" >&2
    echo "--------------" >&2
  fi
  exit 1
}

# Leaves out a part of the scenario that this machine cannot run: a note outside CI (run.sh
# shows it), a failure in CI, where every test must run.
skip_part() {
  in_ci && fail "$* (CI runs every test: install it there)"
  echo "SKIP: $* (in CI this fails)"
}

# Ends the current tmux server; the next start_pane starts a fresh one.
next_server() {
  tm kill-server 2>/dev/null
  E2E_SERVERS=$((E2E_SERVERS + 1))
  E2E_SERVER="$E2E_SERVER_BASE-$E2E_SERVERS"
  rm -f "$E2E_WORK/exit"
}

# A private server with one 80x25 (or COLSxROWS) window running `command`.
# The pane stays after its program ends, so that its state can still be read.
start_pane() {
  local cols=$1 rows=$2
  shift 2
  tm start-server \; set -sg escape-time 0 \; set -g remain-on-exit on \; \
    new-session -d -s "$E2E_SESSION" -x "$cols" -y "$rows" "$*" ||
    fail "tmux could not start"
}

# Runs the game in the pane at 80x25 with extra environment settings (VAR=value ...).
# Its exit status lands in $E2E_WORK/exit as EXIT=<status>.
start_game() {
  start_pane 80 25 "env $* '$STIP_BIN'; echo EXIT=\$? > '$E2E_WORK/exit'"
}

# An interactive shell in the pane (prompt "$ "), for scenarios that type commands.
start_shell() {
  start_pane 80 25 "env PS1='$ ' HISTFILE=/dev/null bash --norc --noprofile -i"
  wait_for_text '^\$'
}

# Runs the game from the shell pane, between two `stty -a` (before/after in E2E_WORK);
# "done" shows when all is over.
run_game_in_shell() {
  type_line "stty -a > '$E2E_WORK/before'; $* '$STIP_BIN'; echo EXIT=\$? > '$E2E_WORK/exit'; stty -a > '$E2E_WORK/after'; echo done"
}

# As run_game_in_shell, with how the game ended in $E2E_WORK/exit: EXIT=<status>, or
# SIGNAL=<number> (and CORE) when a signal ended it.
run_game_status_in_shell() {
  type_line "stty -a > '$E2E_WORK/before'; $* '$E2E_HELPER' status '$E2E_WORK/exit' -- '$STIP_BIN'; stty -a > '$E2E_WORK/after'; echo done"
}

# After run_game_in_shell: the same terminal modes, cursor and colours as before.
expect_shell_restored() {
  wait_for_text '^done'
  diff "$E2E_WORK/before" "$E2E_WORK/after" >&2 || fail "stty -a differs after the program"
  expect_terminal_restored
  type_line "echo plain-text"
  wait_for_text '^plain-text'
  if capture_attrs | grep -q $'\e\\[[0-9;]*mplain-text'; then
    fail "the colours were left changed"
  fi
}

send() { tm send-keys -t "$E2E_SESSION" "$@"; }
# Types a command line in the shell pane and presses Enter.
type_line() { tm send-keys -t "$E2E_SESSION" -l "$1" && tm send-keys -t "$E2E_SESSION" Enter; }

capture() { tm capture-pane -p -t "$E2E_SESSION"; }
# The screen with its colours and attributes as escape sequences.
capture_attrs() { tm capture-pane -p -e -t "$E2E_SESSION"; }
# A tmux format of the pane, e.g. '#{cursor_flag}'.
pane_format() { tm display-message -p -t "$E2E_SESSION" "$1"; }

# Characters col..col+len-1 of row (both from 1) of the screen.
screen_text() {
  local row=$1 col=$2 len=$3 line
  line=$(capture | sed -n "${row}p")
  printf '%s' "${line:col-1:len}"
}

# Polls until `check` (a command) succeeds, or fails the scenario after E2E_TIMEOUT seconds.
wait_until() {
  local what=$1
  shift
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until "$@"; do
    ((SECONDS < deadline)) || fail "timed out waiting for $what"
    sleep 0.05
  done
}

has_text() { capture | grep -q -- "$1"; }
# Waits until some row of the screen matches the grep pattern.
wait_for_text() { wait_until "a row matching '$1'" has_text "$1"; }

text_at_is() { [[ "$(screen_text "$1" "$2" "${#3}")" == "$3" ]]; }
# Waits until `text` stands at row, col.
wait_for_text_at() { wait_until "'$3' at row $1 column $2" text_at_is "$1" "$2" "$3"; }

# The title screen's first menu line, where the main menu puts it.
wait_for_menu() { wait_for_text_at "${1:-15}" "${2:-31}" "1. Stippelveld spelen"; }

capture_attrs_is() { [[ "$(capture_attrs)" == "$(cat "$1")" ]]; }
# Waits until the screen with its attributes equals the one saved in `file`; fails with a
# readable diff of the text and the attributes.
wait_for_screen() {
  local file=$1 deadline=$((SECONDS + E2E_TIMEOUT))
  until capture_attrs_is "$file"; do
    if ((SECONDS >= deadline)); then
      echo "--- expected (<) and shown (>) ---" >&2
      diff <(sed 's/\x1b/\\e/g' "$file") <(capture_attrs | sed 's/\x1b/\\e/g') >&2
      fail "the screen differs from $file"
    fi
    sleep 0.05
  done
}

exit_file_exists() { [[ -s "$E2E_WORK/exit" ]]; }
# Waits for the game's exit and checks its status.
expect_exit() { expect_end "EXIT=$1"; }
# Waits for the game's end and checks how it ended: the exit file's line (e.g. SIGNAL=15)
# matches the extended regular expression $1 as a whole.
expect_end() {
  wait_until "the program to end" exit_file_exists
  local got
  got=$(cat "$E2E_WORK/exit")
  [[ "$got" =~ ^($1)$ ]] || fail "expected $1, got $got"
}

# Process id of the game running in the pane (the pane's process or one it started), or
# nothing. It is found in the session the pane's process leads, or else among that
# process's descendants (a game started in a session of its own).
game_pid() {
  local pane name found pids children pid
  pane=$(pane_format '#{pane_pid}')
  name=$(basename "$STIP_BIN")
  if [[ "$(ps -o comm= -p "$pane")" == "$name" ]]; then
    echo "$pane"
    return
  fi
  found=$(pgrep -x -s "$pane" "$name" | head -n 1)
  pids=$pane
  while [[ -z "$found" && -n "${pids// /}" ]]; do
    children=""
    for pid in $pids; do children+=" $(pgrep -P "$pid" | tr '\n' ' ')"; done
    for pid in $children; do
      [[ "$(ps -o comm= -p "$pid")" == "$name" ]] && found=$pid && break
    done
    pids=$children
  done
  echo "$found"
}

# Bytes the game of pid $1 has read so far, all its input (the terminal, the signals' pipe).
read_count() { awk '/^rchar/ {print $2}' "/proc/$1/io"; }
# Whether the game of pid $1 sleeps, having read at least $2 bytes: everything typed up to
# then has been taken and acted on (with the sound off it sleeps only in its wait for input,
# or in a write the terminal is slow to take).
waits_having_read() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [[ "${stat%% *}" == S ]] && (($(read_count "$1") >= $2))
}

pane_modes() { pane_format '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}'; }
modes_restored() { [[ "$(pane_modes)" == "0 1 0 0" ]]; }
# After the program: the main screen back, the cursor visible, keypad mode off (waiting for
# tmux to take in the program's last output).
expect_terminal_restored() {
  wait_until "the terminal modes back (alternate, cursor, keypad cursor, keypad = $(pane_modes))" \
    modes_restored
}

# From the main menu: starts a match setup (key 1).
begin_setup() {
  wait_for_menu
  send 1
}
# Answers the setup for player `n`: "j" (the computer plays it) or "n" and a name (which
# may be empty), each key sent once its question is on the screen.
setup_player() {
  local n=$1 answer=$2 name=${3:-}
  wait_for_text "Speler $n: ............... COMPUTER? (J/N)"
  send "$answer"
  if [[ $answer == [nN] ]]; then
    wait_for_text "Speler $n: Wat is Uw naam?"
    [[ -n $name ]] && send -l "$name"
    send Enter
  fi
}

# Runs the game in the pane with words that it must refuse: leading VAR=value words go to its
# environment, the rest are its arguments. It must end with status 2 before its screen comes
# up, print nothing on the terminal, and name `message` on stderr with the usage line and a
# hint to --help.
expect_usage_error() {
  local message=$1 env_words="" arg_words="" word
  shift
  for word in "$@"; do
    if [[ -z "$arg_words" && "$word" =~ ^[A-Z_]+= ]]; then
      env_words+=" $(printf '%q' "$word")"
    else
      arg_words+=" $(printf '%q' "$word")"
    fi
  done
  arg_words=${arg_words:- }
  start_pane 80 25 "env$env_words $(printf '%q' "$STIP_BIN")$arg_words 2>'$E2E_WORK/err'; echo EXIT=\$? > '$E2E_WORK/exit'"
  expect_exit 2
  [[ -z "$(capture | grep -v '^Pane is dead' | tr -d ' \n')" ]] || fail "the terminal shows output for a refused argument"
  local expected
  expected=$(printf 'stippelveld: %s\nGebruik: stippelveld [OPTIE]...\nMeer uitleg: stippelveld --help' "$message")
  [[ "$(cat "$E2E_WORK/err")" == "$expected" ]] ||
    fail "stderr shows: $(cat "$E2E_WORK/err") (expected: $expected)"
}
