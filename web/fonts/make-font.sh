#!/usr/bin/env bash
# Makes the page's font: DejaVu Sans Mono cut down to the glyphs of code page 437 that the
# page draws as letters (box lines, shades and blocks are drawn as shapes) and the two key
# symbols of its buttons (Backspace and keyboard), as WOFF.
# Needs fonts-dejavu-core and python3-fonttools. The result is committed; run this only to
# remake it.
set -euo pipefail
cd "$(dirname "$0")"
source_font=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
# Code points of code page 437 bytes 1-175 and 224-254 (the page's table, web/cp437.js).
unicodes=$(node -e '
  const cp437 = require("../cp437.js");
  const list = [];
  for (let b = 1; b < 255; ++b) if (b < 176 || b > 223) list.push(cp437.UNICODE[b].toString(16));
  list.push("232b", "2328");
  console.log(list.join(","));')
/usr/bin/python3 -m fontTools.subset "$source_font" --unicodes="$unicodes" --flavor=woff \
  --layout-features='' --no-hinting --drop-tables+=FFTM --output-file=DejaVuSansMono-cp437.woff
ls -l DejaVuSansMono-cp437.woff
