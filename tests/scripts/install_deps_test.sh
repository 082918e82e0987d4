#!/usr/bin/env bash
# Runs scripts/install-deps.sh against fake dpkg-query, apt-cache and apt-get: it must ask for
# every missing package the archive has (apt-cache's long answers read whole, not by a reader
# that stops early), name the ones the archive lacks, and fail only for a needed one.
# Usage: tests/scripts/install_deps_test.sh <install-deps.sh>
set -uo pipefail
script=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/stip-install-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# Installed: every package the task wants but those in FAKE_MISSING. In the archive: those in
# FAKE_ARCHIVE (others get "(none)", or no answer at all for those in FAKE_UNKNOWN).
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
package=${!#}
[[ " $FAKE_MISSING " == *" $package "* ]] && exit 1
echo "install ok installed"
FAKE
cat >"$work/bin/apt-cache" <<'FAKE'
#!/usr/bin/env bash
package=${!#}
[[ " $FAKE_UNKNOWN " == *" $package "* ]] && exit 0
echo "$package:"
echo "  Installed: (none)"
if [[ " $FAKE_ARCHIVE " == *" $package "* ]]; then
  echo "  Candidate: 1.0-1"
  echo "  Version table:"
  # As long as a real answer with many versions: more than a pipe holds.
  for ((i = 0; i < 4000; i++)); do echo "     1.0-$i 500 http://deb.example.org/debian stable/main"; done
else
  echo "  Candidate: (none)"
fi
FAKE
cat >"$work/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "apt-get $*" >>"$FAKE_LOG"
FAKE
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
chmod +x "$work/bin"/*

failures=0
# check NAME WANT-STATUS WANT-INSTALLED "FAKE_MISSING" "FAKE_ARCHIVE" "FAKE_UNKNOWN" [WANT-MESSAGE...]
check() {
  local name=$1 want_status=$2 want_install=$3
  : >"$work/log"
  local out status
  out=$(PATH="$work/bin:$PATH" FAKE_LOG="$work/log" FAKE_MISSING=$4 FAKE_ARCHIVE=$5 \
    FAKE_UNKNOWN=$6 bash "$script" test 2>&1)
  status=$?
  shift 6
  local installed
  installed=$(sed -n 's/^apt-get install -y -qq --no-install-recommends //p' "$work/log")
  local fault=""
  [[ $status == "$want_status" ]] || fault+=" exit status $status, not $want_status;"
  [[ $installed == "$want_install" ]] || fault+=" installed '$installed', not '$want_install';"
  local message
  for message in "$@"; do
    [[ $out == *"$message"* ]] || fault+=" no message '$message';"
  done
  if [[ -n $fault ]]; then
    echo "FAIL $name:$fault"
    sed 's/^/     /' <<<"$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check "browser packages missing, all in the archive" 0 "emscripten node-acorn chromium" \
  "emscripten node-acorn chromium" "emscripten node-acorn chromium" ""
check "the archive lacks a browser package and a needed one" 1 "libgtest-dev" \
  "libgtest-dev chromium mandoc emscripten" "libgtest-dev" "emscripten" \
  "chromium is not in this system's archive; without it the web test" \
  "emscripten is not in this system's archive; without it the web test" \
  "mandoc is not in this system's archive" "cannot be set up without mandoc"
check "the archive lacks only a browser package" 0 "tmux" "tmux chromium" "tmux" "" \
  "chromium is not in this system's archive"
check "nothing missing" 0 "" "" "" "" "everything for test is installed"
[[ ! -s $work/log ]] || { echo "FAIL nothing missing: apt-get ran: $(cat "$work/log")"; failures=$((failures + 1)); }

[[ $failures -eq 0 ]]
