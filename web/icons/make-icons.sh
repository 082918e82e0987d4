#!/usr/bin/env bash
# Makes the page's icons from the game's icon (data/stippelveld.svg): 192 and 512 pixels,
# and a maskable one of 512 whose picture keeps to the middle 70% on the icon's blue, so that
# any mask a phone lays over it leaves the picture whole. Needs librsvg2-bin (rsvg-convert).
# The results are committed; run this only to remake them.
set -euo pipefail
cd "$(dirname "$0")"
icon=../../data/stippelveld.svg
cp "$icon" stippelveld.svg
rsvg-convert -w 192 -h 192 "$icon" -o icon-192.png
rsvg-convert -w 512 -h 512 "$icon" -o icon-512.png
# The icon's picture without its XML prologue, laid scaled into a full-bleed square.
picture=$(sed -e '/^<?xml/d' -e '/^<!--/d' "$icon")
cat >maskable.svg <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 48 48">
  <rect width="48" height="48" fill="#0000aa"/>
  <g transform="translate(7.2 7.2) scale(0.7)">$picture</g>
</svg>
SVG
rsvg-convert -w 512 -h 512 maskable.svg -o icon-maskable-512.png
rm maskable.svg
ls -l icon-*.png
