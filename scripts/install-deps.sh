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
      ncurses-term desktop-file-utils "$(packages_for web)" chromium npm nginx ;;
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

# Whether a package is installed. (No `dpkg-query | grep -q`: under pipefail grep's early
# exit can fail the pipeline.)
installed() {
  local status
  status=$(dpkg-query -W -f='${Status}\n' -- "$1" 2>/dev/null) || return 1
  [[ $status == *"install ok installed"* ]]
}

# Whether this system's archive has a package to install: a candidate version.
in_archive() {
  local policy candidate
  policy=$(apt-cache policy -- "$1" 2>/dev/null) || return 1
  candidate=$(sed -n 's/^ *Candidate: *//p' <<<"$policy")
  [[ -n $candidate && $candidate != "(none)" ]]
}

missing=()
for package in "${wanted[@]}"; do
  # npm comes with some builds of Node; Debian's package only where there is none.
  [[ $package == npm ]] && command -v npm >/dev/null && continue
  if ! installed "$package"; then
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

installable=()
lacking=()
for package in "${missing[@]}"; do
  if in_archive "$package"; then
    installable+=("$package")
  else
    lacking+=("$package")
  fi
done
if [[ ${#installable[@]} -gt 0 ]]; then
  echo "install-deps: installing ${installable[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${installable[@]}"
fi

# The browser edition's tools are not in every archive (Ubuntu ships Chromium as a snap):
# without them the rest still installs, and the web test cannot run (skipped, or failed in
# CI). Any other package the archive lacks leaves the task without what it needs.
optional=" chromium emscripten node-acorn npm "
needed_lacking=()
for package in "${lacking[@]}"; do
  if [[ $optional == *" $package "* ]]; then
    echo "install-deps: $package is not in this system's archive; without it the web test" \
      "cannot run (skipped, and failed in CI)" >&2
  else
    echo "install-deps: $package is not in this system's archive" >&2
    needed_lacking+=("$package")
  fi
done
if [[ ${#needed_lacking[@]} -gt 0 ]]; then
  echo "install-deps: $* cannot be set up without ${needed_lacking[*]}" >&2
  exit 1
fi
