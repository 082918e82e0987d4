#!/usr/bin/env bash
# Installs the Debian package with apt-get, checks the installed game, removes the package
# and checks that nothing of it is left behind. Needs root (or sudo); the machine must not
# have stippelveld installed already, so that no one's own installation is touched.
# Usage: scripts/check-package.sh <stippelveld_VERSION_ARCH.deb>
set -euo pipefail
deb=$(realpath "$1")
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
apt_get=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -qq
         -o DPkg::Lock::Timeout=300)

# Two checks at once on one machine would install and remove under each other.
exec 9>"${TMPDIR:-/tmp}/stippelveld-package-check.lock"
flock 9

installed() { dpkg-query -W -f='${Status}' stippelveld 2>/dev/null | grep -q "ok installed"; }
if installed; then
  echo "check-package: stippelveld is installed already; not touching it" >&2
  exit 1
fi

fail() {
  echo "check-package: $*" >&2
  installed && "${apt_get[@]}" remove stippelveld >/dev/null
  exit 1
}

# The package's directories that exist now stay; everything else of it must go again.
owned=$(dpkg-deb -c "$deb" | awk '{print substr($NF, 2)}' | sed 's|/$||' | grep .)
existed=$(while read -r path; do [[ -e "$path" ]] && echo "$path"; done <<<"$owned" || true)

fields=$(dpkg-deb -f "$deb" Section Depends)
grep -qx "Section: games" <<<"$fields" || fail "not in section games: $fields"
grep -q "libncursesw6" <<<"$fields" || fail "dependencies not found from the libraries: $fields"

"${apt_get[@]}" install "$deb" >/dev/null || fail "apt-get install failed"
installed || fail "not installed after apt-get install"

# As a user runs it: the default PATH of users (login.defs) holds /usr/games.
user_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
found=$(PATH=$user_path command -v stippelveld) || fail "stippelveld is not on the users' PATH"
[[ "$found" == /usr/games/stippelveld ]] || fail "the PATH finds $found"
version=$(PATH=$user_path stippelveld --version) || fail "stippelveld --version failed"
[[ "$version" == "stippelveld $(dpkg-deb -f "$deb" Version)"* ]] || fail "--version: $version"
for file in /usr/share/man/man6/stippelveld.6.gz /usr/share/doc/stippelveld/copyright \
  /usr/share/doc/stippelveld/changelog.gz \
  /usr/share/applications/stippelveld.desktop \
  /usr/share/icons/hicolor/scalable/apps/stippelveld.svg; do
  [[ -s "$file" ]] || fail "$file is missing"
done
grep -q "^License: Expat" /usr/share/doc/stippelveld/copyright || fail "copyright names no licence"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate /usr/share/applications/stippelveld.desktop || fail "desktop entry refused"
fi
if command -v mandoc >/dev/null; then
  mandoc -T lint -W warning /usr/share/man/man6/stippelveld.6.gz || fail "installed manual page"
fi

"${apt_get[@]}" remove stippelveld >/dev/null || fail "apt-get remove failed"
! installed || fail "still installed after apt-get remove"
status=$(dpkg-query -W -f='${Status}' stippelveld 2>/dev/null || true)
[[ -z "$status" || "$status" == *not-installed ]] || fail "dpkg still knows it: $status"
left=$(while read -r path; do
  [[ -e "$path" ]] && ! grep -qxF "$path" <<<"$existed" && echo "$path"
done <<<"$owned" || true)
[[ -z "$left" ]] || fail "left behind after apt-get remove: $left"
echo "check-package: $(basename "$deb") ($(stat -c %s "$deb") bytes) installs, runs and" \
  "is removed without a trace"
