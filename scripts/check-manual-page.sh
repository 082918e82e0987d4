#!/usr/bin/env bash
# Checks the manual page against the program: mandoc finds nothing to warn about, the version
# is the program's, and every option of --help and every environment variable the game reads
# is documented, with Ctrl-L and the SEE ALSO and AUTHORS sections.
# Usage: scripts/check-manual-page.sh <stippelveld> <stippelveld.6>. Exit 77 (skipped) where
# mandoc is missing; a failure in CI.
set -uo pipefail
program=$1 page=$2
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../src" && pwd)
source "$src/../tests/support/ci.sh"
command -v mandoc >/dev/null || cannot_run 77 "manual page: mandoc is not installed"

faults=0
fault() { echo "manual page: $*" >&2; faults=$((faults + 1)); }

lint=$(mandoc -T lint -W warning "$page" 2>&1)
[[ -z "$lint" ]] || fault "mandoc -T lint: $lint"

# The page as text, with roff's escaped hyphens as plain ones.
text=$(sed 's/\\-/-/g' "$page")
section() { awk -v s=".SH $1" '$0 == s { on = 1; next } /^\.SH / { on = 0 } on' <<<"$text"; }

version=$("$program" --version | head -n 1)
[[ "$(head -n 1 <<<"$text")" == *"\"$version\""* ]] || fault "the title line lacks \"$version\""

for option in $("$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  section OPTIONS | grep -qF -- "$option" || fault "OPTIONS lacks $option"
done

# What the game reads itself, and what ncurses and the C library read for it.
variables=$(grep -rhoE 'getenv\("[A-Z_]+"\)|"STIPPELVELD_[A-Z]+"' "$src" | grep -oE '[A-Z_]{2,}' |
  grep -v '^getenv$')
for variable in $variables TERM ESCDELAY LINES COLUMNS LC_ALL LC_CTYPE LANG; do
  section ENVIRONMENT | grep -qw -- "$variable" || fault "ENVIRONMENT lacks $variable"
done

grep -q 'Ctrl-L' <<<"$text" || fault "Ctrl-L is not documented"
for name in "SEE ALSO" AUTHORS; do
  grep -qx "\.SH \"\{0,1\}$name\"\{0,1\}" <<<"$text" || fault "no $name section"
done
[[ $faults -eq 0 ]] && echo "manual page: all checks passed"
[[ $faults -eq 0 ]]
