#!/usr/bin/env bash
# Installs the Debian packages a task needs, on Debian 12 or Ubuntu 22.04 and later, as root
# or through sudo. Only missing packages are installed; the package lists are brought up to
# date first, so that a fresh machine (or a container with empty lists) finds them.
#
# Usage: scripts/install-deps.sh TASK...
#   play   build and play the game
#   web    build the web page (Emscripten) and serve it (Python's http.server)
#   test   build everything and run all the tests (the manual page and desktop entry checks and
#          the web page in headless Chromium too)
#   ci     what .ci/run needs besides: clang 14 and its fuzzer, the package tools
# Further tasks are one more entry in packages_for below (Debian packages only; packages from
# npm belong in the package.json of the part that needs them).
set -euo pipefail

packages_for() {
  case "$1" in
    play) echo g++ make cmake pkg-config libncurses-dev libasound2-dev ;;
    web) echo cmake make emscripten node-acorn python3 ;;
    test) echo "$(packages_for play)" libgtest-dev libgmock-dev libbenchmark-dev tmux procps locales mandoc \
      ncurses-term desktop-file-utils "$(packages_for web)" chromium npm ;;
    ci) echo "$(packages_for test)" clang libclang-rt-14-dev dpkg-dev file ;;
    *) return 1 ;;
  esac
}

usage() {
  echo "usage: $0 play|web|test|ci..." >&2
  exit 2
}
[[ $# -gt 0 ]] || usage

wanted=()
for task in "$@"; do
  list=$(packages_for "$task") || usage
  read -r -a words <<<"$list"
  wanted+=("${words[@]}")
done

missing=()
for package in "${wanted[@]}"; do
  # npm comes with some builds of Node; Debian's package only where there is none.
  [[ $package == npm ]] && command -v npm >/dev/null && continue
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    [[ " ${missing[*]} " == *" $package "* ]] || missing+=("$package")
  fi
done
if [[ ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: everything for $* is installed"
  exit 0
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || {
    echo "install-deps: run this as root, or install sudo; needed: ${missing[*]}" >&2
    exit 1
  }
  as_root=(sudo)
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq

# The browser edition's tools are not in every archive (Ubuntu ships Chromium as a snap):
# where one is missing, its tests are skipped, so the rest still installs.
optional=" chromium emscripten node-acorn npm "
installable=()
for package in "${missing[@]}"; do
  if [[ $optional == *" $package "* ]] &&
    ! apt-cache policy "$package" 2>/dev/null | grep -q 'Candidate: [^(]'; then
    echo "install-deps: $package is not in this system's archive; the web test will be skipped"
    continue
  fi
  installable+=("$package")
done
missing=("${installable[@]}")
[[ ${#missing[@]} -gt 0 ]] || exit 0
echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
