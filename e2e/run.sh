#!/usr/bin/env bash
# Runs every end-to-end scenario in e2e/cases against the given program.
# Usage: bash e2e/run.sh <path-to-stippelveld> [name-filter]
# A filter that names a case exactly runs only that case; otherwise every case whose name
# contains it.
set -u
if [[ $# -lt 1 || ! -x "$1" ]]; then
  echo "usage: bash e2e/run.sh <path-to-stippelveld> [name-filter]" >&2
  exit 2
fi
command -v tmux >/dev/null || { echo "e2e: tmux is needed" >&2; exit 1; }

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
STIP_BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
export STIP_BIN
# Built beside the program unless given.
E2E_HELPER=${STIP_E2E_HELPER:-$(dirname "$STIP_BIN")/stippelveld-e2e-helper}
[[ -x "$E2E_HELPER" ]] || { echo "e2e: the helper $E2E_HELPER is missing" >&2; exit 1; }
export E2E_HELPER
# The tmux clients must speak UTF-8, or captures show '_' for every box line.
export LC_ALL=C.UTF-8
filter=${2:-}
exact=false
[[ -n "$filter" && -f "$here/cases/$filter.sh" ]] && exact=true

passed=0
failed=()
for case_file in "$here"/cases/*.sh; do
  name=$(basename "$case_file" .sh)
  if $exact; then
    [[ "$name" == "$filter" ]] || continue
  elif [[ -n "$filter" && "$name" != *"$filter"* ]]; then
    continue
  fi
  start=$SECONDS
  log=$(mktemp)
  if bash -c 'source "$1"; source "$2"' e2e "$here/lib.sh" "$case_file" >"$log" 2>&1; then
    echo "ok    $name ($((SECONDS - start)) s)"
    grep '^SKIP' "$log" | sed 's/^/      /'
    passed=$((passed + 1))
  else
    echo "FAIL  $name ($((SECONDS - start)) s)"
    sed 's/^/      /' "$log"
    failed+=("$name")
  fi
  rm -f "$log"
done
echo "e2e: ${passed} passed, ${#failed[@]} failed"
[[ $((passed + ${#failed[@]})) -gt 0 || -z "$filter" ]] || { echo "e2e: no case matches '$filter'" >&2; exit 1; }
[[ ${#failed[@]} -eq 0 ]]
